// Profile files from the Profile Management page: Export proposes a safe file name beside the
// program and says when it fails; Import appends and selects the profile without activating it
// and says why a duplicate or a foreign file is refused.
#include "ProfilesFixture.h"

#include <QFileInfo>
#include <QListView>

// The page is built with two stored profiles: Office, and one whose name holds path characters.
TEST_F(ProfilesTest, ExportNeedsASelectionAndProposesTheProfileFileBesideTheProgram) {
    Store(HomeRecord("Office"));
    WcProfileData odd = Record("../../x:y");
    Store(odd);
    MakePage();
    // Without a selection, Export only shows a box. No file dialog is requested, which is checked
    // through fileRequests.
    page->List()->selectionModel()->clearSelection();
    page->OnExport();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "First select the profile.");
    EXPECT_EQ(boxes[0].caption, "Zelvo");
    EXPECT_EQ(boxes[0].buttons, MessageBox::Buttons::Ok);
    EXPECT_TRUE(fileRequests.empty());

    boxes.clear();
    std::filesystem::create_directories(m_root + "/out");
    const QString path = QString::fromStdString(m_root + "/out/Office.prf");
    ASSERT_TRUE(Select(QStringLiteral("Office")));
    // chosenFiles holds the path the file dialog returns for the next request.
    chosenFiles = {path};
    page->OnExport();
    ASSERT_EQ(fileRequests.size(), 1u);
    const FileDialog::Request& request = fileRequests[0];
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.title, "Export Profile");
    EXPECT_EQ(request.defaultExtension, "prf");
    // The proposed name is the profile name plus .prf, in the program's folder.
    EXPECT_EQ(request.initialName, AppDir() + "/Office.prf");
    EXPECT_EQ(request.filter, "Config files (*.prf)|*.prf||");
    EXPECT_TRUE(request.folderMustExist);
    // Export writes the file at the chosen path.
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_TRUE(boxes.empty());

    // The same file again: asked before it is replaced.
    answers = {MessageBox::Answer::Yes};
    chosenFiles = {path};
    page->OnExport();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons, MessageBox::Buttons::YesNo);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("already exists")));

    // A name with folders, drive colons and leading dots proposes a file in the program's folder.
    ASSERT_TRUE(Select(QStringLiteral("../../x:y")));
    // An empty path acts as a cancelled dialog, so nothing is written.
    chosenFiles = {QString()};
    page->OnExport();
    // The count is 3 because each of the two earlier exports made one request.
    ASSERT_EQ(fileRequests.size(), 3u);
    // The expected name is "xy". Both "/" and the ":" are gone from "../../x:y", and so are the
    // dots they left in front.
    EXPECT_EQ(fileRequests[2].initialName, AppDir() + "/xy.prf");
}

// The failure message carries the profile name and the path that could not be written.
TEST_F(ProfilesTest, ExportSaysWhenTheFileCannotBeWrittenOrTheProfileIsGone) {
    Store(HomeRecord("Office"));
    MakePage();
    ASSERT_TRUE(Select(QStringLiteral("Office")));
    const QString nowhere = QString::fromStdString(m_root + "/missing/folder/Office.prf");
    chosenFiles = {nowhere};
    page->OnExport();
    EXPECT_EQ(BoxTexts(), QStringList{F(2731, {"Office", nowhere})});
    EXPECT_EQ(boxes[0].caption, "Zelvo");

    boxes.clear();
    // The profile is deleted from the store behind the open page. Export then finds it gone: it
    // shows the 2732 message, writes no file, and the row drops out of the list.
    ASSERT_EQ(store->DeleteProfile(Find("Office")), WC_STATUS_SUCCESS);
    const QString path = QString::fromStdString(m_root + "/Office.prf");
    chosenFiles = {path};
    page->OnExport();
    EXPECT_EQ(BoxTexts(), QStringList{F(2732, {"Office"})});
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(Rows().isEmpty());
}

// Home is active, and Office exists only as an exported file.
TEST_F(ProfilesTest, ImportAppendsAndSelectsWithoutActivatingAndRefusesDuplicatesAndForeignFiles) {
    Store(HomeRecord("Home"));
    WcProfileData office = Record("Office", "CorpWLAN");
    office.ssid = {"CorpWLAN", "Guest", ""};
    office.clientName = "laptop";
    Store(office);
    ASSERT_TRUE(Activate("Home"));
    const std::string file = m_root + "/Office.prf";
    ASSERT_EQ(store->ExportProfile(Find("Office"), file, ""), WC_STATUS_SUCCESS);
    const WcProfileData exported = Data("Office");
    ASSERT_EQ(store->DeleteProfile(Find("Office")), WC_STATUS_SUCCESS);
    MakePage();

    chosenFiles = {QString::fromStdString(file)};
    page->OnImport();
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_TRUE(fileRequests[0].open);
    EXPECT_EQ(fileRequests[0].title, "Import Profile");
    // Import proposes a *.prf pattern in the program's folder, not a single file name.
    EXPECT_EQ(fileRequests[0].initialName, AppDir() + "/*.prf");
    EXPECT_EQ(fileRequests[0].filter, "Config files (*.prf)|*.prf||");
    EXPECT_TRUE(fileRequests[0].fileMustExist);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Rows(), (QStringList{"Home", "Office"}));
    // Each row has its own icon id, and the imported row's differs from the active Home's.
    EXPECT_EQ(Icons(), (std::vector<unsigned>{158, 156}));
    EXPECT_EQ(page->SelectedRow(), 1);
    EXPECT_EQ(Data("Office"), exported);
    EXPECT_EQ(ActiveName(), "Home");
    // The count starts at 9, so a call that left it untouched could not pass as zero.
    uint32_t autoCount = 9;
    ASSERT_EQ(adapterConfig->GetAutoProfileCount(&autoCount), WC_STATUS_SUCCESS);
    // An imported profile is not added to the auto profile list.
    EXPECT_EQ(autoCount, 0u);

    const struct {
        const char* name;
        std::string content;  // empty: the exported file again
        QString message;
    } refused[] = {
        {"a profile of that name is stored", "", QStringLiteral("The Profile Already Exists")},
        {"not a profile file", "this is not a profile\n", QStringLiteral("File Import Error")},
    };
    for (const auto& r : refused) {
        boxes.clear();
        std::string path = file;
        // Empty content means the exported Office file again, which now duplicates the stored
        // profile.
        if (!r.content.empty()) {
            path = m_root + "/foreign.prf";
            // The stream is a temporary, so it is written and closed before OnImport reads the
            // file.
            std::ofstream(path) << r.content;
        }
        chosenFiles = {QString::fromStdString(path)};
        page->OnImport();
        ASSERT_EQ(boxes.size(), 1u) << r.name;
        EXPECT_EQ(boxes[0].text, r.message) << r.name;
        EXPECT_EQ(boxes[0].caption, "Zelvo") << r.name;
        // After a refusal, the store and the list still hold the same two profiles.
        EXPECT_EQ(StoreNames(), (std::vector<std::string>{"Home", "Office"})) << r.name;
        EXPECT_EQ(Rows(), (QStringList{"Home", "Office"})) << r.name;
    }

    // Cancel: nothing.
    boxes.clear();
    // A cancelled dialog gives no box and no change.
    chosenFiles = {QString()};
    page->OnImport();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(StoreNames().size(), 2u);
}
