// The certificate stores over folders of PEM, DER and PKCS#12 files, made at run time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>

#include "platform/CertificateFileReader.h"
#include "platform/CertificateStore.h"
#include "tests/support/TestCertificates.h"

namespace fs = std::filesystem;

namespace {

using Format = CertificateEntry::Format;
using KeyPlace = CertificateEntry::KeyPlace;

constexpr uint32_t kDigitalSignature = 0x80;
constexpr uint32_t kKeyEncipherment = 0x20;
constexpr uint32_t kKeyCertSign = 0x04;
constexpr const char* kClientAuth = "1.3.6.1.5.5.7.3.2";
constexpr const char* kServerAuth = "1.3.6.1.5.5.7.3.1";

TestCertificate::Options Client(const std::string& name, const TestCertificate& issuer) {
    TestCertificate::Options o;
    o.commonName = name;
    o.issuer = &issuer;
    o.keyUsage = "critical,digitalSignature,keyEncipherment";
    o.extendedKeyUsage = "clientAuth";
    o.alternativeNames =
        "email:" + name + "@corp.example,otherName:1.3.6.1.4.1.311.20.2.3;UTF8:" + name + "@corp.example";
    return o;
}

// Every file below the folder with its type, size and change time, to show that a read writes nothing.
std::map<std::string, std::tuple<fs::file_type, uintmax_t, fs::file_time_type>> Snapshot(const std::string& folder) {
    std::map<std::string, std::tuple<fs::file_type, uintmax_t, fs::file_time_type>> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const fs::file_type type = e.symlink_status().type();
        const bool regular = type == fs::file_type::regular;
        files[e.path().string()] = {type, regular ? e.file_size() : 0,
                                    regular ? e.last_write_time() : fs::file_time_type()};
    }
    return files;
}

class CertificateStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zelvo-certs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        setenv("ZELVO_ROOT", root_.c_str(), 1);
        my_ = root_ + "/certs/CurrentUser/MY";
    }
    void TearDown() override {
        unsetenv("ZELVO_ROOT");
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    void Write(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(WriteTestFile(my_ + "/" + name, bytes));
    }

    std::string root_;
    std::string my_;
};

TEST_F(CertificateStoreTest, EveryFormAndKeyPlaceIsListedAndBadFilesAreSkippedWithAReason) {
    TestCertificate::Options rootOptions;
    rootOptions.commonName = "Corp Root";
    rootOptions.authority = true;
    rootOptions.keyUsage = "critical,keyCertSign,cRLSign";
    const TestCertificate root(rootOptions);
    const TestCertificate anna(Client("anna", root));  // PEM with its key in the file
    const TestCertificate bert(Client("bert", root));  // DER with a PEM key file beside it
    const TestCertificate carl(Client("carl", root));  // PKCS#12 without password, with the root
    const TestCertificate dora(Client("dora", root));  // PEM with an encrypted key file beside it
    const TestCertificate emil(Client("emil", root));  // PEM with an encrypted key in the file
    const TestCertificate fred(Client("fred", root));  // no key anywhere
    TestCertificate::Options old = Client("gina", root);
    old.notBeforeOffset = -3 * 365L * 24 * 3600;
    old.notAfterOffset = -24 * 3600;
    const TestCertificate gina(old);                   // expired, key in a DER key file of another name
    const TestCertificate hugo(Client("hugo", root));  // PKCS#12 with a password: skipped

    Write("anna.pem", anna.Pem() + anna.KeyPem());
    Write("bert.der", bert.Der());
    Write("bert.key", bert.KeyPem());
    Write("carl.p12", carl.Pkcs12());
    Write("dora.crt", dora.Pem());
    Write("dora.key", dora.KeyPem("secret"));
    Write("emil.pem", emil.Pem() + emil.KeyPem("secret"));
    Write("fred.pem", fred.Pem());
    Write("gina.pem", gina.Pem());
    Write("private-gina.der", gina.KeyDer());
    Write("hugo.p12", hugo.Pkcs12("secret"));
    std::string damaged = anna.Pem();
    damaged[damaged.size() / 2] = '*';
    Write("damaged.pem", damaged);
    Write("garbage.der", std::string("\x30\x82\x01\x00 not really DER", 20));
    Write("empty.pem", "");
    ASSERT_EQ(symlink((my_ + "/anna.pem").c_str(), (my_ + "/anna-link.pem").c_str()), 0);
    ASSERT_EQ(symlink((my_ + "/nowhere.pem").c_str(), (my_ + "/broken.pem").c_str()), 0);
    ASSERT_EQ(mkfifo((my_ + "/pipe.pem").c_str(), 0600), 0);

    const auto before = Snapshot(root_);
    const CertificateStore::Listing listing = CertificateStore(CertificateStore::Location::CurrentUser, "my").Read();
    EXPECT_EQ(Snapshot(root_), before);

    struct Expected {
        const TestCertificate* certificate;
        std::string file;
        Format format;
        size_t index;
        KeyPlace key;
        std::string keyFile;
        bool encrypted;
        bool valid;
    };
    const std::vector<Expected> table = {
        {&anna, "anna.pem", Format::Pem, 0, KeyPlace::SameFile, "anna.pem", false, true},
        {&bert, "bert.der", Format::Der, 0, KeyPlace::KeyFile, "bert.key", false, true},
        {&carl, "carl.p12", Format::Pkcs12, 0, KeyPlace::InsidePkcs12, "carl.p12", false, true},
        {&root, "carl.p12", Format::Pkcs12, 1, KeyPlace::None, "", false, true},
        {&dora, "dora.crt", Format::Pem, 0, KeyPlace::KeyFile, "dora.key", true, true},
        {&emil, "emil.pem", Format::Pem, 0, KeyPlace::SameFile, "emil.pem", true, true},
        {&fred, "fred.pem", Format::Pem, 0, KeyPlace::None, "", false, true},
        {&gina, "gina.pem", Format::Pem, 0, KeyPlace::KeyFile, "private-gina.der", false, false},
    };
    ASSERT_EQ(listing.certificates.size(), table.size());
    const std::time_t now = std::time(nullptr);
    for (const Expected& want : table) {
        const std::string hash = want.certificate->Hash();
        const auto it =
            std::find_if(listing.certificates.begin(), listing.certificates.end(),
                         [&](const CertificateEntry& e) { return e.hash == hash && e.file == my_ + "/" + want.file; });
        ASSERT_NE(it, listing.certificates.end()) << want.file;
        const CertificateEntry& e = *it;
        EXPECT_EQ(e.format, want.format) << want.file;
        EXPECT_EQ(e.index, want.index) << want.file;
        EXPECT_EQ(e.key, want.key) << want.file;
        EXPECT_EQ(e.keyFile, want.keyFile.empty() ? "" : my_ + "/" + want.keyFile) << want.file;
        EXPECT_EQ(e.keyEncrypted, want.encrypted) << want.file;
        EXPECT_EQ(e.ValidAt(now), want.valid) << want.file;
        EXPECT_EQ(e.issuerCommonName, "Corp Root") << want.file;
    }

    // What the client certificates say of themselves.
    const CertificateEntry& annaEntry = *std::find_if(listing.certificates.begin(), listing.certificates.end(),
                                                      [&](const CertificateEntry& e) { return e.hash == anna.Hash(); });
    EXPECT_EQ(annaEntry.subjectCommonName, "anna");
    EXPECT_EQ(annaEntry.subject, "CN=anna,O=Zelvo Test");
    EXPECT_EQ(annaEntry.issuer, "CN=Corp Root,O=Zelvo Test");
    EXPECT_EQ(annaEntry.keyUsage, kDigitalSignature | kKeyEncipherment);
    EXPECT_EQ(annaEntry.extendedKeyUsages, std::vector<std::string>{kClientAuth});
    EXPECT_EQ(annaEntry.alternativeNames,
              (std::vector<std::string>{"email:anna@corp.example", "UPN:anna@corp.example"}));
    EXPECT_LT(annaEntry.notBefore, now);
    EXPECT_GT(annaEntry.notAfter, now + 364L * 24 * 3600);
    const CertificateEntry& rootEntry = *std::find_if(listing.certificates.begin(), listing.certificates.end(),
                                                      [&](const CertificateEntry& e) { return e.hash == root.Hash(); });
    EXPECT_EQ(rootEntry.keyUsage & kKeyCertSign, kKeyCertSign);
    EXPECT_TRUE(rootEntry.extendedKeyUsages.empty());
    EXPECT_EQ(rootEntry.certificatesInFile, 2u);

    std::map<std::string, std::string> skipped;
    for (const SkippedCertificateFile& s : listing.skipped) skipped[fs::path(s.file).filename().string()] = s.reason;
    const std::map<std::string, std::string> reasons = {
        {"hugo.p12", "password"}, {"damaged.pem", "damaged"}, {"garbage.der", "no certificate"},
        {"empty.pem", "empty"},   {"broken.pem", "link"},     {"pipe.pem", "not a regular file"},
    };
    EXPECT_EQ(skipped.size(), reasons.size());
    for (const auto& [file, reason] : reasons) {
        ASSERT_TRUE(skipped.count(file)) << file;
        EXPECT_NE(skipped[file].find(reason), std::string::npos) << file << ": " << skipped[file];
    }
}

TEST_F(CertificateStoreTest, FindTakesTheHashInAnyCaseAndNothingElse) {
    TestCertificate::Options o;
    o.commonName = "Radius Server Root";
    o.authority = true;
    o.extendedKeyUsage = "serverAuth";
    const TestCertificate root(o);
    const std::string folder = root_ + "/certs/LocalMachine/ROOT";
    ASSERT_TRUE(WriteTestFile(folder + "/radius.der", root.Der()));
    const CertificateStore store(CertificateStore::Location::LocalMachine, "ROOT");
    EXPECT_EQ(store.FolderList(), std::vector<std::string>{folder});  // never the system's folder under ZELVO_ROOT

    std::string lower = root.Hash();
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return std::tolower(c); });
    const std::vector<CertificateEntry> found = store.Find(lower);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].hash, root.Hash());
    EXPECT_EQ(found[0].extendedKeyUsages, std::vector<std::string>{kServerAuth});
    EXPECT_FALSE(found[0].HasPrivateKey());

    for (const std::string& bad : {std::string(), root.Hash().substr(2), root.Hash() + "00",
                                   "Z" + root.Hash().substr(1), std::string("/etc/ssl/certs/radius.pem")})
        EXPECT_TRUE(store.Find(bad).empty()) << bad;
    EXPECT_TRUE(CertificateStore(CertificateStore::Location::CurrentUser, "ROOT").Find(root.Hash()).empty());
}

TEST(CertificateStoreFolders, TheMachineRootStoreReadsTheSystemAuthoritiesOnlyWithoutARoot) {
    unsetenv("ZELVO_ROOT");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = config ? config : "";
    setenv("XDG_CONFIG_HOME", "/nonexistent-config", 1);
    EXPECT_EQ(CertificateStore::Folders(CertificateStore::Location::LocalMachine, "Root"),
              (std::vector<std::string>{"/etc/zelvo/certs/ROOT", "/etc/ssl/certs"}));
    EXPECT_EQ(CertificateStore::Folders(CertificateStore::Location::LocalMachine, "MY"),
              std::vector<std::string>{"/etc/zelvo/certs/MY"});
    EXPECT_EQ(CertificateStore::Folders(CertificateStore::Location::CurrentUser, "ROOT"),
              std::vector<std::string>{"/nonexistent-config/zelvo/certs/ROOT"});
    if (config) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

TEST(CertificateFileReader, HostileBytesGiveAReasonAndNoCertificate) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"-----BEGIN CERTIFICATE-----\n-----END CERTIFICATE-----\n", "PEM"},
        {"-----BEGIN CERTIFICATE-----\nAAAA\n", "PEM"},
        {"-----BEGIN PRIVATE KEY-----\nMIIB\n-----END PRIVATE KEY-----\n", "PEM"},
        {"-----BEGIN SOMETHING-----\nAAAA\n-----END SOMETHING-----\n", "no certificate or private key"},
        {std::string("\x30\x80\x30\x80\x00\x00", 6), "no certificate"},
        {std::string(1, '\0'), "no certificate"},
    };
    for (const auto& [bytes, reason] : cases) {
        const CertificateFileReader::Contents c = CertificateFileReader::Parse(bytes);
        EXPECT_TRUE(c.certificates.empty()) << bytes;
        EXPECT_NE(c.reason.find(reason), std::string::npos) << bytes << ": " << c.reason;
    }
}

}  // namespace
