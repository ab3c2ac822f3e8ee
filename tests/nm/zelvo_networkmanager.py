'''NetworkManager mock for Zelvo's tests: the stock template, plus Wi-Fi devices with their own
addresses and driver details, removing a device and changing a device's state, access points
with raw SSID bytes and all their flags, scans that finish with LastScan, the active access
point, IP configurations and the device statistics interface.'''

import time

import dbus
import dbusmock
from dbusmock.templates import networkmanager as stock
from dbusmock import MOCK_IFACE
from dbusmock.templates.networkmanager import (BUS_NAME, DEVICE_IFACE, MAIN_OBJ,  # noqa: F401
                                               MANAGER_IFACE, MANAGER_OBJ, WIRELESS_DEVICE_IFACE, SYSTEM_BUS,
                                               IS_OBJECT_MANAGER, ACCESS_POINT_IFACE)

STATISTICS_IFACE = 'org.freedesktop.NetworkManager.Device.Statistics'
IP4_CONFIG_IFACE = 'org.freedesktop.NetworkManager.IP4Config'
IP6_CONFIG_IFACE = 'org.freedesktop.NetworkManager.IP6Config'
AP_BASE = '/org/freedesktop/NetworkManager/AccessPoint/'
from dbusmock.templates.networkmanager import *  # noqa: F401,F403  the stock methods


def load(mock, parameters):
    stock.load(mock, parameters)


@dbus.service.method(MOCK_IFACE, in_signature='ssusss', out_signature='s')
def AddZelvoWifi(self, device_name, iface_name, state, mac, driver, driver_version):
    '''A Wi-Fi device with its own address and driver, announced once complete.'''
    path = '/org/freedesktop/NetworkManager/Devices/' + device_name
    self.AddObject(path, WIRELESS_DEVICE_IFACE, {
        'HwAddress': dbus.String(mac),
        'PermHwAddress': dbus.String(mac),
        'Bitrate': dbus.UInt32(0),
        'Mode': dbus.UInt32(2),
        'WirelessCapabilities': dbus.UInt32(0),
        'AccessPoints': dbus.Array([], signature='o'),
        'ActiveAccessPoint': dbus.ObjectPath('/'),
        'LastScan': dbus.Int64(-1),
    }, [('GetAccessPoints', '', 'ao', f"ret = self.Get('{WIRELESS_DEVICE_IFACE}', 'AccessPoints')"),
        ('GetAllAccessPoints', '', 'ao', f"ret = self.Get('{WIRELESS_DEVICE_IFACE}', 'AccessPoints')"),
        ('RequestScan', 'a{sv}', '', 'self.zelvo_scan(self)')])
    dev = dbusmock.get_object(path)
    dev.zelvo_scan = _scan
    dev.zelvo_staged = []
    dev.zelvo_remove_on_scan = False
    dev.AddProperties(STATISTICS_IFACE, {
        'RefreshRateMs': dbus.UInt32(0),
        'TxBytes': dbus.UInt64(0),
        'RxBytes': dbus.UInt64(0),
    })
    dev.AddProperties(DEVICE_IFACE, {
        'ActiveConnection': dbus.ObjectPath('/'),
        'AvailableConnections': dbus.Array([], signature='o'),
        'AutoConnect': True,
        'Managed': True,
        'Driver': driver,
        'DriverVersion': driver_version,
        'FirmwareVersion': '',
        'HwAddress': dbus.String(mac),
        'DeviceType': dbus.UInt32(2),
        'State': dbus.UInt32(state),
        'StateReason': (dbus.UInt32(state), dbus.UInt32(0)),
        'Interface': iface_name,
        'IpInterface': iface_name,
        'Udi': '/sys/devices/virtual/net/' + iface_name,
        'Ip4Config': dbus.ObjectPath('/'),
        'Ip6Config': dbus.ObjectPath('/'),
    })
    self.object_manager_emit_added(path)
    nm = dbusmock.get_object(MANAGER_OBJ)
    devices = nm.Get(MANAGER_IFACE, 'Devices')
    devices.append(dbus.ObjectPath(path))
    nm.Set(MANAGER_IFACE, 'Devices', devices)
    nm.EmitSignal(MANAGER_IFACE, 'DeviceAdded', 'o', [path])
    return path


@dbus.service.method(MOCK_IFACE, in_signature='o', out_signature='')
def RemoveDevice(self, path):
    '''The device leaves NetworkManager, as a USB adapter pulled out.'''
    nm = dbusmock.get_object(MANAGER_OBJ)
    devices = [d for d in nm.Get(MANAGER_IFACE, 'Devices') if d != path]
    nm.Set(MANAGER_IFACE, 'Devices', dbus.Array(devices, signature='o'))
    nm.EmitSignal(MANAGER_IFACE, 'DeviceRemoved', 'o', [path])
    self.object_manager_emit_removed(path)
    self.RemoveObject(path)


@dbus.service.method(MOCK_IFACE, in_signature='ouu', out_signature='')
def SetDeviceState(_self, path, state, reason):
    '''A state change of the device with its reason, as NetworkManager reports it.'''
    dev = dbusmock.get_object(path)
    old = dev.Get(DEVICE_IFACE, 'State')
    # The reason first, so a client sees it once the state changes.
    dev.Set(DEVICE_IFACE, 'StateReason', dbus.Struct((dbus.UInt32(state), dbus.UInt32(reason)), signature='uu'))
    dev.Set(DEVICE_IFACE, 'State', dbus.UInt32(state))
    dev.EmitSignal(DEVICE_IFACE, 'StateChanged', 'uuu', [dbus.UInt32(state), old, dbus.UInt32(reason)])


@dbus.service.method(MOCK_IFACE, in_signature='bb', out_signature='')
def SetRadio(_self, software_on, hardware_on):
    '''Both radio switches in one change.'''
    nm = dbusmock.get_object(MANAGER_OBJ)
    nm.UpdateProperties(MANAGER_IFACE, {
        'WirelessEnabled': dbus.Boolean(software_on),
        'WirelessHardwareEnabled': dbus.Boolean(hardware_on),
    })


def _publish(dev_path, entries):
    '''Access points appear on the bus, then in the device's list, as NetworkManager adds them.'''
    main = dbusmock.get_object(MAIN_OBJ)
    dev = dbusmock.get_object(dev_path)
    paths = []
    for (name, ssid, bssid, flags, wpa, rsn, frequency, rate, mode, strength) in entries:
        ap_path = AP_BASE + name
        main.AddObject(ap_path, ACCESS_POINT_IFACE, {
            'Ssid': dbus.Array([dbus.Byte(b) for b in ssid], signature='y'),
            'HwAddress': dbus.String(bssid),
            'Flags': dbus.UInt32(flags),
            'WpaFlags': dbus.UInt32(wpa),
            'RsnFlags': dbus.UInt32(rsn),
            'Frequency': dbus.UInt32(frequency),
            'MaxBitrate': dbus.UInt32(rate),
            'Mode': dbus.UInt32(mode),
            'Strength': dbus.Byte(strength),
            'LastSeen': dbus.Int32(1),
            'BandwidthMhz': dbus.UInt32(20),
        }, [])
        main.object_manager_emit_added(ap_path)
        paths.append(dbus.ObjectPath(ap_path))
    aps = list(dev.Get(WIRELESS_DEVICE_IFACE, 'AccessPoints')) + paths
    dev.Set(WIRELESS_DEVICE_IFACE, 'AccessPoints', dbus.Array(aps, signature='o'))
    for ap_path in paths:
        dev.EmitSignal(WIRELESS_DEVICE_IFACE, 'AccessPointAdded', 'o', [ap_path])


def _scan(dev):
    '''RequestScan: the staged access points come into range and LastScan marks the end.'''
    if dev.zelvo_remove_on_scan:
        # The adapter is pulled out while the request is on its way.
        dbusmock.get_object(MAIN_OBJ).RemoveDevice(dev.path)
        return
    staged, dev.zelvo_staged = dev.zelvo_staged, []
    _publish(dev.path, staged)
    dev.UpdateProperties(WIRELESS_DEVICE_IFACE, {
        'LastScan': dbus.Int64(int(time.clock_gettime(time.CLOCK_BOOTTIME) * 1000)),
    })


@dbus.service.method(MOCK_IFACE, in_signature='sa(saysuuuuuuy)b', out_signature='')
def AddZelvoAccessPoints(_self, dev_path, entries, staged):
    '''Access points of a device: (name, ssid bytes, bssid, flags, wpa flags, rsn flags, frequency,
    max bitrate, mode, strength). Staged ones come into range with the next scan.'''
    entries = [(str(e[0]), bytes(e[1]), str(e[2]), int(e[3]), int(e[4]), int(e[5]), int(e[6]), int(e[7]),
                int(e[8]), int(e[9])) for e in entries]
    if staged:
        dbusmock.get_object(dev_path).zelvo_staged.extend(entries)
    else:
        _publish(dev_path, entries)


@dbus.service.method(MOCK_IFACE, in_signature='sayy', out_signature='')
def UpdateZelvoAccessPoint(_self, ap_path, ssid, strength):
    '''An access point's name and strength change, as a scan may report them.'''
    dbusmock.get_object(ap_path).UpdateProperties(ACCESS_POINT_IFACE, {
        'Ssid': dbus.Array([dbus.Byte(b) for b in bytes(ssid)], signature='y'),
        'Strength': dbus.Byte(strength),
    })


@dbus.service.method(MOCK_IFACE, in_signature='sou', out_signature='')
def SetZelvoActiveAccessPoint(_self, dev_path, ap_path, bitrate):
    '''The device's current access point (it may not be on the bus yet) and its link rate.'''
    # One property at a time: the mock's batch update cannot carry object paths.
    dev = dbusmock.get_object(dev_path)
    dev.Set(WIRELESS_DEVICE_IFACE, 'Bitrate', dbus.UInt32(bitrate))
    dev.Set(WIRELESS_DEVICE_IFACE, 'ActiveAccessPoint', dbus.ObjectPath(ap_path))


@dbus.service.method(MOCK_IFACE, in_signature='sasas', out_signature='')
def SetZelvoIpConfig(self, dev_path, ip4, ip6):
    '''New IP configurations of the device with these addresses ("address/prefix").'''
    def data(addresses):
        out = []
        for a in addresses:
            address, prefix = a.split('/')
            out.append(dbus.Dictionary({'address': dbus.String(address), 'prefix': dbus.UInt32(int(prefix))},
                                       signature='sv'))
        return dbus.Array(out, signature='a{sv}')
    self.zelvo_configs = getattr(self, 'zelvo_configs', 0) + 1
    n = self.zelvo_configs
    paths = {}
    for kind, iface, addresses, legacy in (('IP4Config', IP4_CONFIG_IFACE, ip4, dbus.Array([], signature='au')),
                                           ('IP6Config', IP6_CONFIG_IFACE, ip6,
                                            dbus.Array([], signature='(ayuay)'))):
        if not addresses:
            paths[kind] = dbus.ObjectPath('/')
            continue
        path = f'/org/freedesktop/NetworkManager/{kind}/{n}'
        self.AddObject(path, iface, {
            'AddressData': data(addresses),
            'Addresses': legacy,
            'Gateway': dbus.String(''),
            'Domains': dbus.Array([], signature='s'),
            'Searches': dbus.Array([], signature='s'),
            'DnsOptions': dbus.Array([], signature='s'),
            'DnsPriority': dbus.Int32(0),
            'RouteData': dbus.Array([], signature='a{sv}'),
        }, [])
        self.object_manager_emit_added(path)
        paths[kind] = dbus.ObjectPath(path)
    dev = dbusmock.get_object(dev_path)
    dev.Set(DEVICE_IFACE, 'Ip4Config', paths['IP4Config'])
    dev.Set(DEVICE_IFACE, 'Ip6Config', paths['IP6Config'])


@dbus.service.method(MOCK_IFACE, in_signature='stt', out_signature='b')
def SetZelvoTraffic(_self, dev_path, tx_bytes, rx_bytes):
    '''The device's byte counters move on; NetworkManager reports them only while a client has
    switched the refresh on, so without it nothing changes (false).'''
    dev = dbusmock.get_object(dev_path)
    if dev.Get(STATISTICS_IFACE, 'RefreshRateMs') == 0:
        return False
    dev.UpdateProperties(STATISTICS_IFACE, {'TxBytes': dbus.UInt64(tx_bytes), 'RxBytes': dbus.UInt64(rx_bytes)})
    return True


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='')
def RemoveZelvoDeviceOnScan(_self, dev_path):
    '''The next scan request on the device removes the device before it answers.'''
    dbusmock.get_object(dev_path).zelvo_remove_on_scan = True
