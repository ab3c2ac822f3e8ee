'''NetworkManager mock for Zelvo's tests: the stock template, plus Wi-Fi devices with their own
addresses and driver details, removing a device and changing a device's state.'''

import dbus
import dbusmock
from dbusmock.templates import networkmanager as stock
from dbusmock import MOCK_IFACE
from dbusmock.templates.networkmanager import (BUS_NAME, DEVICE_IFACE, MAIN_OBJ,  # noqa: F401
                                               MANAGER_IFACE, MANAGER_OBJ, WIRELESS_DEVICE_IFACE, SYSTEM_BUS,
                                               IS_OBJECT_MANAGER)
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
    }, [('GetAccessPoints', '', 'ao', 'ret = []'), ('GetAllAccessPoints', '', 'ao', 'ret = []'),
        ('RequestScan', 'a{sv}', '', '')])
    dev = dbusmock.get_object(path)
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
