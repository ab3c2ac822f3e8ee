'''NetworkManager mock for Zelvo's tests: the stock template, plus Wi-Fi devices with their own
addresses and driver details, removing a device and changing a device's state, access points
with raw SSID bytes and all their flags, scans that finish with LastScan, the active access
point, IP configurations and the device statistics interface; the Wi-Fi software switch that
a client may set (or be refused) and that reaches the devices; settings connections of type
wifi; activation and deactivation that take the device through its states step by step, with
ActiveConnection objects and their states, and a wrong or missing secret ending in failure; the
settings service as clients use it (AddConnection2, Update2, Delete, GetSettings without the
secrets, GetSecrets, ClearSecrets and their signals), where polkit may refuse each change; each
Wi-Fi device's Autoconnect switch, which a client may set (or be refused); Update2 refused after
a given call, the device's capabilities, and connections handed back as read from disk when NetworkManager starts;
the agent manager, whose registered secret agent is asked for secrets the connection lacks.'''

import time
import uuid

from gi.repository import GLib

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


SETTINGS_OBJ = '/org/freedesktop/NetworkManager/Settings'
SETTINGS_IFACE = 'org.freedesktop.NetworkManager.Settings'
CONNECTION_IFACE = 'org.freedesktop.NetworkManager.Settings.Connection'
ACTIVE_IFACE = 'org.freedesktop.NetworkManager.Connection.Active'
PROPERTIES_IFACE = 'org.freedesktop.DBus.Properties'
CONNECTION_BASE = '/org/freedesktop/NetworkManager/Settings/'
ACTIVE_BASE = '/org/freedesktop/NetworkManager/ActiveConnection/'
NM_ERROR = 'org.freedesktop.NetworkManager.'

# NMDeviceState.
UNAVAILABLE, DISCONNECTED, PREPARE, CONFIG, NEED_AUTH = 20, 30, 40, 50, 60
IP_CONFIG, IP_CHECK, SECONDARIES, ACTIVATED, DEACTIVATING, FAILED = 70, 80, 90, 100, 110, 120
# NMDeviceStateReason.
REASON_NONE, REASON_NO_SECRETS, REASON_USER_REQUESTED = 0, 7, 39
REASON_SUPPLICANT_AVAILABLE, REASON_NEW_ACTIVATION = 42, 60
# NMActiveConnectionState and NMActiveConnectionStateReason.
AC_ACTIVATING, AC_ACTIVATED, AC_DEACTIVATING, AC_DEACTIVATED = 1, 2, 3, 4
AC_REASON_UNKNOWN, AC_REASON_USER_DISCONNECTED, AC_REASON_DEVICE_DISCONNECTED = 1, 2, 3
AC_REASON_NO_SECRETS = 9

STEP_MS = 40  # between two device states of an activation


def load(mock, parameters):
    stock.load(mock, parameters)
    nm = dbusmock.get_object(MANAGER_OBJ)
    nm.zelvo_denied = set()          # operations refused as polkit refuses a user without the right
    nm.zelvo_secrets = {}            # ssid bytes -> the pre-shared key the network expects
    nm.zelvo_remove_on_activate = set()
    nm.zelvo_active_count = 0
    nm.AddMethod(MANAGER_IFACE, 'ActivateConnection', 'ooo', 'o', _activate)
    nm.AddMethod(MANAGER_IFACE, 'DeactivateConnection', 'o', '', _deactivate)
    nm.AddMethod(PROPERTIES_IFACE, 'Set', 'ssv', '', _set_property)
    store = dbusmock.get_object(SETTINGS_OBJ)
    store.AddMethod(SETTINGS_IFACE, 'AddConnection2', 'a{sa{sv}}ua{sv}', 'oa{sv}', _add_connection2)
    store.AddMethod(SETTINGS_IFACE, 'AddConnection', 'a{sa{sv}}', 'o',
                    lambda self, settings: _add_connection2(self, settings, ADD_TO_DISK, {})[0])
    _load_agent_manager(mock)


def _error(name, text):
    return dbus.exceptions.DBusException(text, name=NM_ERROR + name)


def _wifi_devices():
    nm = dbusmock.get_object(MANAGER_OBJ)
    return [str(p) for p in nm.Get(MANAGER_IFACE, 'Devices')
            if WIRELESS_DEVICE_IFACE in dbusmock.get_object(p).props]


def _radio_on(nm):
    return bool(nm.Get(MANAGER_IFACE, 'WirelessEnabled')) and bool(nm.Get(MANAGER_IFACE, 'WirelessHardwareEnabled'))


def _apply_radio(software_on, hardware_on):
    '''Both switches; when the radio goes off every Wi-Fi device drops its connection and becomes
    unavailable, and when it comes back they are ready again, as NetworkManager does.'''
    nm = dbusmock.get_object(MANAGER_OBJ)
    was_on = _radio_on(nm)
    nm.UpdateProperties(MANAGER_IFACE, {
        'WirelessEnabled': dbus.Boolean(software_on),
        'WirelessHardwareEnabled': dbus.Boolean(hardware_on),
    })
    now_on = _radio_on(nm)
    if was_on == now_on:
        return
    for path in _wifi_devices():
        dev = dbusmock.get_object(path)
        if not now_on:
            _end_activation(dev, AC_REASON_DEVICE_DISCONNECTED, None)
            SetDeviceState(None, path, UNAVAILABLE, REASON_NONE)
        elif dev.Get(DEVICE_IFACE, 'State') == UNAVAILABLE:
            SetDeviceState(None, path, DISCONNECTED, REASON_SUPPLICANT_AVAILABLE)


def _set_property(self, interface, name, value):
    '''Properties.Set on the manager: the Wi-Fi switch is checked against the caller's rights.'''
    if interface == MANAGER_IFACE and name == 'WirelessEnabled':
        if 'WirelessEnabled' in self.zelvo_denied:
            raise _error('PermissionDenied', 'Not authorized to enable/disable Wi-Fi')
        _apply_radio(bool(value), bool(self.Get(MANAGER_IFACE, 'WirelessHardwareEnabled')))
        return
    dbusmock.DBusMockObject.Set(self, interface, name, value)


# The secret properties of each setting: GetSettings never hands them out.
SECRET_KEYS = {
    '802-11-wireless-security': ('psk', 'wep-key0', 'wep-key1', 'wep-key2', 'wep-key3', 'leap-password'),
    '802-1x': ('password', 'password-raw', 'pin', 'private-key-password', 'phase2-private-key-password',
               'ca-cert-password', 'client-cert-password', 'phase2-ca-cert-password',
               'phase2-client-cert-password'),
}
# AddConnection2 and Update2 flags.
ADD_TO_DISK, ADD_IN_MEMORY = 0x1, 0x2


def _is_secret(setting, key):
    return key in SECRET_KEYS.get(setting, ())


def _settings_without_secrets(conn):
    out = {}
    for setting, values in conn.zelvo_settings.items():
        out[setting] = dbus.Dictionary({k: v for k, v in values.items() if not _is_secret(setting, k)},
                                       signature='sv')
    return dbus.Dictionary(out, signature='sa{sv}')


def _secrets(conn, setting):
    if 'GetSecrets' in dbusmock.get_object(MANAGER_OBJ).zelvo_denied:
        raise _error('PermissionDenied', 'Not authorized to read the secrets of this connection')
    setting = str(setting)
    if setting not in conn.zelvo_settings:
        raise _error('Settings.InvalidSetting', "Connection has no setting '%s'" % setting)
    values = conn.zelvo_settings.get(setting, {})
    found = {k: v for k, v in values.items() if _is_secret(setting, k)}
    return dbus.Dictionary({setting: dbus.Dictionary(found, signature='sv')}, signature='sa{sv}')


def _check_allowed(operation):
    if operation in dbusmock.get_object(MANAGER_OBJ).zelvo_denied:
        raise _error('PermissionDenied', 'Insufficient privileges.')


def _check_settings(settings):
    '''What NetworkManager checks before it takes a connection: its id, uuid and type.'''
    connection = settings.get('connection', {})
    for key in ('id', 'uuid', 'type'):
        if not str(connection.get(key, '')):
            raise _error('Settings.InvalidProperty', 'connection.%s: property is missing' % key)


def _plain(settings):
    '''The settings as the mock keeps them: dicts of D-Bus values.'''
    return {str(setting): {str(k): v for k, v in values.items()} for setting, values in settings.items()}


def _add_connection2(_store, settings, flags, _args):
    '''Settings.AddConnection2: stores the connection (secrets included) on disk or in memory;
    its path and an empty result.'''
    _check_allowed('AddConnection2')
    flags = int(flags)
    if bool(flags & ADD_TO_DISK) == bool(flags & ADD_IN_MEMORY):
        raise _error('Settings.InvalidArguments', 'Exactly one of to-disk and in-memory is required')
    settings = _plain(settings)
    _check_settings(settings)
    wanted = str(settings['connection']['uuid'])
    for path in dbusmock.get_object(SETTINGS_OBJ).Get(SETTINGS_IFACE, 'Connections'):
        if str(dbusmock.get_object(path).zelvo_settings['connection']['uuid']) == wanted:
            raise _error('Settings.UuidExists', 'A connection with this uuid exists')
    path = _add_connection(settings, unsaved=bool(flags & ADD_IN_MEMORY))
    return (dbus.ObjectPath(path), dbus.Dictionary({}, signature='sv'))


def _update2(conn, settings, flags, _args):
    '''Connection.Update2: the connection's settings (secrets included) are replaced.'''
    _check_allowed('Update2')
    _count_update()
    settings = _plain(settings)
    if settings:
        _check_settings(settings)
        conn.zelvo_settings = settings
    conn.UpdateProperties(CONNECTION_IFACE, {'Unsaved': dbus.Boolean(bool(int(flags) & ADD_IN_MEMORY))})
    conn.EmitSignal(CONNECTION_IFACE, 'Updated', '', [])
    return dbus.Dictionary({}, signature='sv')


def _update(conn, settings):
    _update2(conn, settings, ADD_TO_DISK, {})


def _clear_secrets(conn):
    _check_allowed('ClearSecrets')
    for setting, values in conn.zelvo_settings.items():
        for key in [k for k in values if _is_secret(setting, k)]:
            del values[key]
    conn.EmitSignal(CONNECTION_IFACE, 'Updated', '', [])


def _delete(conn):
    '''Connection.Delete: the connection leaves the list, then the bus.'''
    _check_allowed('Delete')
    _remove_connection(conn.path)


def _remove_connection(path):
    store = dbusmock.get_object(SETTINGS_OBJ)
    remaining = [p for p in store.Get(SETTINGS_IFACE, 'Connections') if str(p) != path]
    store.Set(SETTINGS_IFACE, 'Connections', dbus.Array(remaining, signature='o'))
    store.EmitSignal(SETTINGS_IFACE, 'ConnectionRemoved', 'o', [path])
    conn = dbusmock.get_object(path)
    conn.EmitSignal(CONNECTION_IFACE, 'Removed', '', [])
    main = dbusmock.get_object(MAIN_OBJ)
    main.object_manager_emit_removed(path)
    main.RemoveObject(path)


def _add_connection(settings, unsaved=False):
    '''A settings connection from its settings (secrets included); the object path. As in
    NetworkManager, a path is never used twice while the service runs.'''
    main = dbusmock.get_object(MAIN_OBJ)
    store = dbusmock.get_object(SETTINGS_OBJ)
    existing = [str(p) for p in store.Get(SETTINGS_IFACE, 'Connections')]
    n = getattr(store, 'zelvo_next_connection', 0)
    while CONNECTION_BASE + str(n) in dbusmock.get_objects():
        n += 1
    store.zelvo_next_connection = n + 1
    path = CONNECTION_BASE + str(n)
    main.AddObject(path, CONNECTION_IFACE, {
        'Unsaved': dbus.Boolean(unsaved),
        'Flags': dbus.UInt32(0),
        'Filename': dbus.String('/etc/NetworkManager/system-connections/%s.nmconnection'
                                % settings['connection']['id']),
    }, [])
    conn = dbusmock.get_object(path)
    conn.zelvo_settings = settings
    conn.AddMethod(CONNECTION_IFACE, 'GetSettings', '', 'a{sa{sv}}', lambda self: _settings_without_secrets(self))
    conn.AddMethod(CONNECTION_IFACE, 'GetSecrets', 's', 'a{sa{sv}}', lambda self, setting: _secrets(self, setting))
    conn.AddMethod(CONNECTION_IFACE, 'Update2', 'a{sa{sv}}ua{sv}', 'a{sv}', _update2)
    conn.AddMethod(CONNECTION_IFACE, 'Update', 'a{sa{sv}}', '', _update)
    conn.AddMethod(CONNECTION_IFACE, 'ClearSecrets', '', '', _clear_secrets)
    conn.AddMethod(CONNECTION_IFACE, 'Delete', '', '', _delete)
    main.object_manager_emit_added(path)
    store.Set(SETTINGS_IFACE, 'Connections', dbus.Array(existing + [path], signature='o'))
    store.EmitSignal(SETTINGS_IFACE, 'NewConnection', 'o', [path])
    return path


@dbus.service.method(MOCK_IFACE, in_signature='ssss', out_signature='s')
def AddZelvoWifiConnection(_self, conn_id, ssid, key_mgmt, psk):
    '''A stored wifi connection: its id, network name, key management ("" for an open network)
    and pre-shared key ("" when NetworkManager has none and would ask an agent).'''
    settings = {
        'connection': {'id': dbus.String(conn_id), 'uuid': dbus.String(str(uuid.uuid4())),
                       'type': dbus.String('802-11-wireless'), 'autoconnect': dbus.Boolean(False)},
        '802-11-wireless': {'ssid': dbus.ByteArray(ssid.encode('utf-8')), 'mode': dbus.String('infrastructure')},
    }
    if key_mgmt:
        settings['802-11-wireless']['security'] = dbus.String('802-11-wireless-security')
        settings['802-11-wireless-security'] = {'key-mgmt': dbus.String(key_mgmt)}
        if psk:
            settings['802-11-wireless-security']['psk'] = dbus.String(psk)
    return _add_connection(settings)


@dbus.service.method(MOCK_IFACE, in_signature='sa{sa{sv}}', out_signature='')
def UpdateZelvoConnection(_self, path, settings):
    '''Another client replaces a connection's settings (secrets included), as Update2 does.'''
    conn = dbusmock.get_object(str(path))
    conn.zelvo_settings = _plain(settings)
    conn.EmitSignal(CONNECTION_IFACE, 'Updated', '', [])


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='')
def RemoveZelvoConnection(_self, path):
    '''Another client deletes a connection.'''
    _remove_connection(str(path))


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='a{sa{sv}}')
def GetZelvoConnection(_self, path):
    '''A connection's settings as stored, secrets included (for tests to check what was written).'''
    settings = dbusmock.get_object(str(path)).zelvo_settings
    return dbus.Dictionary({k: dbus.Dictionary(v, signature='sv') for k, v in settings.items()}, signature='sa{sv}')


@dbus.service.method(MOCK_IFACE, in_signature='ss', out_signature='')
def SetZelvoNetworkSecret(_self, ssid, psk):
    '''The pre-shared key the network of that name accepts.'''
    dbusmock.get_object(MANAGER_OBJ).zelvo_secrets[bytes(ssid.encode('utf-8'))] = str(psk)


@dbus.service.method(MOCK_IFACE, in_signature='sb', out_signature='')
def SetZelvoDenied(_self, operation, denied):
    '''Refuses an operation ("WirelessEnabled", "ActivateConnection", "DeactivateConnection",
    "AddConnection2", "Update2", "Delete", "ClearSecrets", "GetSecrets") as polkit refuses it to a
    user without the right.'''
    nm = dbusmock.get_object(MANAGER_OBJ)
    if denied:
        nm.zelvo_denied.add(str(operation))
    else:
        nm.zelvo_denied.discard(str(operation))


@dbus.service.method(MOCK_IFACE, in_signature='o', out_signature='')
def RemoveZelvoDeviceOnActivate(_self, dev_path):
    '''The next activation on the device removes the device before the call answers.'''
    dbusmock.get_object(MANAGER_OBJ).zelvo_remove_on_activate.add(str(dev_path))


def _secret_accepted(nm, settings):
    security = settings.get('802-11-wireless-security')
    if not security or str(security.get('key-mgmt', 'none')) == 'none':
        return True
    psk = str(security.get('psk', ''))
    expected = nm.zelvo_secrets.get(bytes(settings['802-11-wireless']['ssid']))
    return bool(psk) and (expected is None or psk == expected)


def _set_active_state(ac, state, reason):
    ac.Set(ACTIVE_IFACE, 'State', dbus.UInt32(state))
    ac.EmitSignal(ACTIVE_IFACE, 'StateChanged', 'uu', [dbus.UInt32(state), dbus.UInt32(reason)])


def _end_activation(dev, ac_reason, device_reason):
    '''The device's active connection goes (deactivated with ac_reason); with a device_reason the
    device passes through deactivating to disconnected with it.'''
    ac_path = str(dev.Get(DEVICE_IFACE, 'ActiveConnection'))
    dev.zelvo_steps = None  # an activation still running stops here
    _agent_cancel(dev)
    if ac_path == '/' or ac_path not in dbusmock.get_objects():
        return
    ac = dbusmock.get_object(ac_path)
    if device_reason is not None:
        _set_active_state(ac, AC_DEACTIVATING, ac_reason)
        SetDeviceState(None, dev.path, DEACTIVATING, device_reason)
    _set_active_state(ac, AC_DEACTIVATED, ac_reason)
    dev.Set(DEVICE_IFACE, 'ActiveConnection', dbus.ObjectPath('/'))
    if device_reason is not None:
        SetDeviceState(None, dev.path, DISCONNECTED, device_reason)
    nm = dbusmock.get_object(MANAGER_OBJ)
    actives = [p for p in nm.Get(MANAGER_IFACE, 'ActiveConnections') if str(p) != ac_path]
    nm.Set(MANAGER_IFACE, 'ActiveConnections', dbus.Array(actives, signature='o'))
    dbusmock.get_object(MAIN_OBJ).object_manager_emit_removed(ac_path)
    dbusmock.get_object(MAIN_OBJ).RemoveObject(ac_path)


def _next_step(dev_path, steps):
    '''One device state of an activation; the rest follow STEP_MS apart.'''
    if dev_path not in dbusmock.get_objects():
        return False  # the device went away
    dev = dbusmock.get_object(dev_path)
    if dev.zelvo_steps is not steps or not steps:
        return False  # deactivated or replaced meanwhile
    state, reason = steps.pop(0)
    if state == ASK_AGENT:
        return _ask_agent(dev_path, steps, *reason)
    ac_path = str(dev.Get(DEVICE_IFACE, 'ActiveConnection'))
    ac = dbusmock.get_object(ac_path) if ac_path in dbusmock.get_objects() else None
    if state == FAILED:
        SetDeviceState(None, dev_path, FAILED, reason)
        _end_activation(dev, AC_REASON_NO_SECRETS, None)
        SetDeviceState(None, dev_path, DISCONNECTED, REASON_NONE)
        return False
    if state == IP_CONFIG and ac:
        conn = dbusmock.get_object(str(ac.Get(ACTIVE_IFACE, 'Connection')))
        ssid = bytes(conn.zelvo_settings['802-11-wireless']['ssid'])
        for ap_path in dev.Get(WIRELESS_DEVICE_IFACE, 'AccessPoints'):
            ap = dbusmock.get_object(ap_path)
            if bytes(ap.Get(ACCESS_POINT_IFACE, 'Ssid')) == ssid:
                SetZelvoActiveAccessPoint(None, dev_path, ap_path, ap.Get(ACCESS_POINT_IFACE, 'MaxBitrate'))
                break
    if state == ACTIVATED:
        SetZelvoIpConfig(dbusmock.get_object(MAIN_OBJ), dev_path, ['192.168.1.50/24'], [])
    SetDeviceState(None, dev_path, state, reason)
    if state == ACTIVATED and ac:
        _set_active_state(ac, AC_ACTIVATED, AC_REASON_UNKNOWN)
    return bool(steps)


def _activate(nm, conn_path, dev_path, _specific):
    '''ActivateConnection: checks as NetworkManager does, answers with the new active connection
    and then takes the device through its states; a secret the network refuses (or none) goes
    through need-auth to failed with NO_SECRETS, as without a secret agent that knows better.'''
    conn_path, dev_path = str(conn_path), str(dev_path)
    if 'ActivateConnection' in nm.zelvo_denied:
        raise _error('PermissionDenied', 'Not authorized to control networking.')
    store = dbusmock.get_object(SETTINGS_OBJ)
    if conn_path not in [str(p) for p in store.Get(SETTINGS_IFACE, 'Connections')]:
        raise _error('UnknownConnection', 'Connection %s does not exist' % conn_path)
    if dev_path == '/':
        wifi = _wifi_devices()
        dev_path = wifi[0] if wifi else '/'
    if dev_path not in _wifi_devices():
        raise _error('UnknownDevice', 'No suitable device found for this connection')
    if dev_path in nm.zelvo_remove_on_activate:
        nm.zelvo_remove_on_activate.discard(dev_path)
        RemoveDevice(dbusmock.get_object(MAIN_OBJ), dev_path)
        raise _error('UnknownDevice', 'Device %s went away' % dev_path)
    dev = dbusmock.get_object(dev_path)
    conn = dbusmock.get_object(conn_path)
    settings = conn.zelvo_settings
    if dev.Get(DEVICE_IFACE, 'State') < DISCONNECTED:
        raise _error('ConnectionNotAvailable', "Connection '%s' is not available on device %s because device is "
                     "not available" % (settings['connection']['id'], dev.Get(DEVICE_IFACE, 'Interface')))
    _end_activation(dev, AC_REASON_USER_DISCONNECTED, REASON_NEW_ACTIVATION)

    nm.zelvo_active_count += 1
    ac_path = ACTIVE_BASE + str(nm.zelvo_active_count)
    main = dbusmock.get_object(MAIN_OBJ)
    main.AddObject(ac_path, ACTIVE_IFACE, {
        'Connection': dbus.ObjectPath(conn_path),
        'SpecificObject': dbus.ObjectPath('/'),
        'Id': settings['connection']['id'],
        'Uuid': settings['connection']['uuid'],
        'Type': settings['connection']['type'],
        'Devices': dbus.Array([dbus.ObjectPath(dev_path)], signature='o'),
        'State': dbus.UInt32(AC_ACTIVATING),
        'StateFlags': dbus.UInt32(0),
        'Default': dbus.Boolean(False),
        'Default6': dbus.Boolean(False),
        'Vpn': dbus.Boolean(False),
        'Ip4Config': dbus.ObjectPath('/'),
        'Ip6Config': dbus.ObjectPath('/'),
        'Dhcp4Config': dbus.ObjectPath('/'),
        'Dhcp6Config': dbus.ObjectPath('/'),
        'Master': dbus.ObjectPath('/'),
    }, [])
    main.object_manager_emit_added(ac_path)
    actives = list(nm.Get(MANAGER_IFACE, 'ActiveConnections')) + [dbus.ObjectPath(ac_path)]
    nm.Set(MANAGER_IFACE, 'ActiveConnections', dbus.Array(actives, signature='o'))
    dev.Set(DEVICE_IFACE, 'ActiveConnection', dbus.ObjectPath(ac_path))

    steps = [(PREPARE, REASON_NONE), (CONFIG, REASON_NONE)]
    wanted = _agent_secrets_wanted(settings)
    if wanted:
        steps += [(NEED_AUTH, REASON_NONE), (ASK_AGENT, (conn_path,) + wanted)]
    elif _secret_accepted(nm, settings):
        steps += [(IP_CONFIG, REASON_NONE), (IP_CHECK, REASON_NONE), (SECONDARIES, REASON_NONE),
                  (ACTIVATED, REASON_NONE)]
    else:
        steps += [(NEED_AUTH, REASON_NONE), (FAILED, REASON_NO_SECRETS)]
    dev.zelvo_steps = steps
    GLib.timeout_add(STEP_MS, _next_step, dev_path, steps)
    return dbus.ObjectPath(ac_path)


def _deactivate(nm, ac_path):
    '''DeactivateConnection: the device drops the connection at the user's request.'''
    ac_path = str(ac_path)
    if 'DeactivateConnection' in nm.zelvo_denied:
        raise _error('PermissionDenied', 'Not authorized to deactivate connections')
    if ac_path not in [str(p) for p in nm.Get(MANAGER_IFACE, 'ActiveConnections')]:
        raise _error('ConnectionNotActive', 'The connection was not active.')
    ac = dbusmock.get_object(ac_path)
    for dev_path in ac.Get(ACTIVE_IFACE, 'Devices'):
        if str(dev_path) in dbusmock.get_objects():
            _end_activation(dbusmock.get_object(str(dev_path)), AC_REASON_USER_DISCONNECTED, REASON_USER_REQUESTED)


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
    _add_autoconnect(dev)
    dev.zelvo_scan = _scan
    dev.zelvo_steps = None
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
    '''Both radio switches in one change, reaching the devices.'''
    _apply_radio(bool(software_on), bool(hardware_on))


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


# Automatic connection: the device's Autoconnect switch, Update2 failing part way through a
# series of changes, and the connections NetworkManager reads from disk when it starts.

def _add_autoconnect(dev):
    '''The device's Autoconnect property (on, as NetworkManager starts a device), which clients
    set through Properties.Set, subject to the caller's rights; a change is signalled.'''
    dev.AddProperties(DEVICE_IFACE, {'Autoconnect': dbus.Boolean(True)})
    dev.AddMethod(PROPERTIES_IFACE, 'Set', 'ssv', '', _set_device_property)


def _set_device_property(self, interface, name, value):
    if interface == DEVICE_IFACE and name == 'Autoconnect':
        if 'Autoconnect' in dbusmock.get_object(MANAGER_OBJ).zelvo_denied:
            raise _error('PermissionDenied', 'Not authorized to control networking.')
        value = dbus.Boolean(bool(value))
    dbusmock.DBusMockObject.Set(self, interface, name, value)


def _count_update():
    '''The Update2 call SetZelvoUpdateFailure named is refused; the others are taken.'''
    nm = dbusmock.get_object(MANAGER_OBJ)
    countdown = getattr(nm, 'zelvo_update_countdown', 0)
    if countdown <= 0:
        return
    nm.zelvo_update_countdown = countdown - 1
    if countdown == 1:
        raise _error('PermissionDenied', 'Insufficient privileges.')


@dbus.service.method(MOCK_IFACE, in_signature='u', out_signature='')
def SetZelvoUpdateFailure(_self, nth):
    '''The nth Update2 call from now (1: the next one) is refused as polkit refuses it, once;
    0 refuses none.'''
    dbusmock.get_object(MANAGER_OBJ).zelvo_update_countdown = int(nth)


@dbus.service.method(MOCK_IFACE, in_signature='su', out_signature='')
def SetZelvoWifiCapabilities(_self, dev_path, caps):
    '''The device's WirelessCapabilities (NMDeviceWifiCapabilities), as its driver reports them.'''
    dbusmock.get_object(dev_path).UpdateProperties(WIRELESS_DEVICE_IFACE, {'WirelessCapabilities': dbus.UInt32(caps)})


@dbus.service.method(MOCK_IFACE, in_signature='a{sa{sv}}', out_signature='s')
def AddZelvoSavedConnection(_self, settings):
    '''A connection as NetworkManager reads it from disk when it starts (settings with secrets);
    its path.'''
    return _add_connection(_plain(settings))


# ---- The agent manager and the secret agents it knows ----------------------------------------

AGENT_MANAGER_OBJ = '/org/freedesktop/NetworkManager/AgentManager'
AGENT_MANAGER_IFACE = 'org.freedesktop.NetworkManager.AgentManager'
SECRET_AGENT_OBJ = '/org/freedesktop/NetworkManager/SecretAgent'
SECRET_AGENT_IFACE = 'org.freedesktop.NetworkManager.SecretAgent'
# NMSecretAgentGetSecretsFlags.
ALLOW_INTERACTION, REQUEST_NEW = 0x1, 0x2
ASK_AGENT = 'ask-agent'  # an activation step: the secret agent is asked
AGENT_TIMEOUT_S = 30
SECRET_NOT_SAVED = 4


def _load_agent_manager(main):
    '''AgentManager with Register, RegisterWithCapabilities and Unregister; the registered agents
    are kept by their unique bus name and forgotten when that name leaves the bus.'''
    main.AddObject(AGENT_MANAGER_OBJ, AGENT_MANAGER_IFACE, {}, [])
    am = dbusmock.get_object(AGENT_MANAGER_OBJ)
    am.zelvo_agents = {}      # unique name -> (identifier, capabilities), in registration order
    am.zelvo_calls = []       # (method, setting, flags, outcome) of each call to an agent
    am.zelvo_given = {}       # connection path -> the secrets its agent gave last

    # dbusmock's own methods do not see their caller; these need it.
    @dbus.service.method(AGENT_MANAGER_IFACE, in_signature='s', out_signature='', sender_keyword='sender')
    def register(self, identifier, sender=None):
        _register_agent(self, sender, identifier, 0)

    @dbus.service.method(AGENT_MANAGER_IFACE, in_signature='su', out_signature='', sender_keyword='sender')
    def register_with_capabilities(self, identifier, capabilities, sender=None):
        _register_agent(self, sender, identifier, capabilities)

    @dbus.service.method(AGENT_MANAGER_IFACE, in_signature='', out_signature='', sender_keyword='sender')
    def unregister(self, sender=None):
        if str(sender) not in self.zelvo_agents:
            raise dbus.exceptions.DBusException('Caller is not registered',
                                                name=AGENT_MANAGER_IFACE + '.NotRegistered')
        del self.zelvo_agents[str(sender)]

    for name, in_sig, fn in (('Register', 's', register), ('RegisterWithCapabilities', 'su', register_with_capabilities),
                             ('Unregister', '', unregister)):
        am.methods.setdefault(AGENT_MANAGER_IFACE, {})[name] = (in_sig, '', fn, fn)

    def owner_changed(name, _old, new):
        if not new and str(name) in am.zelvo_agents:
            del am.zelvo_agents[str(name)]
    am.connection.add_signal_receiver(owner_changed, 'NameOwnerChanged', 'org.freedesktop.DBus',
                                      'org.freedesktop.DBus', '/org/freedesktop/DBus')


def _register_agent(am, sender, identifier, capabilities):
    identifier = str(identifier)
    if not 3 <= len(identifier) <= 255 or identifier.startswith('.') or identifier.endswith('.') or \
            not all(c.isalnum() or c in '._-' for c in identifier):
        raise dbus.exceptions.DBusException('Invalid identifier', name=AGENT_MANAGER_IFACE + '.InvalidIdentifier')
    am.zelvo_agents[str(sender)] = (identifier, int(capabilities))


def _agent_secrets_wanted(settings):
    '''The setting and hints an agent is asked for, when the connection lacks a secret it needs;
    None when it has what it needs (or needs none).'''
    security = settings.get('802-11-wireless-security')
    if not security:
        return None
    key_mgmt = str(security.get('key-mgmt', 'none'))
    if key_mgmt in ('wpa-psk', 'sae'):
        wanted = 'psk'
    elif key_mgmt == 'none':
        wanted = 'wep-key%d' % int(security.get('wep-tx-keyidx', 0))
    elif key_mgmt == 'ieee8021x' and str(security.get('auth-alg', '')) == 'leap':
        wanted = 'leap-password'
    else:
        x = settings.get('802-1x', {})
        methods = [str(m) for m in x.get('eap', [])]
        key = 'private-key-password' if 'tls' in methods else 'pin' if 'sim' in methods else 'password'
        return None if str(x.get(key, '')) else ('802-1x', [key])
    return None if str(security.get(wanted, '')) else ('802-11-wireless-security', [wanted])


def _agent_secret_accepted(nm, settings, setting_name, hints):
    if setting_name == '802-11-wireless-security' and hints == ['psk']:
        return _secret_accepted(nm, settings)
    value = str(settings.get(setting_name, {}).get(hints[0], ''))
    expected = nm.zelvo_secrets.get(bytes(settings['802-11-wireless']['ssid']))
    return bool(value) and (expected is None or value == expected)


def _ask_agent(dev_path, steps, conn_path, setting_name, hints):
    '''Asks the first registered agent for the missing secrets; the activation goes on with its
    answer (failing with NO_SECRETS without an agent or an answer). After a refused answer the
    next request asks for new secrets (REQUEST_NEW).'''
    nm = dbusmock.get_object(MANAGER_OBJ)
    am = dbusmock.get_object(AGENT_MANAGER_OBJ)
    dev = dbusmock.get_object(dev_path)
    conn = dbusmock.get_object(conn_path)
    if not am.zelvo_agents:
        steps.append((FAILED, REASON_NO_SECRETS))
        return True
    agent = next(iter(am.zelvo_agents))
    flags = ALLOW_INTERACTION | (REQUEST_NEW if getattr(conn, 'zelvo_refused', False) else 0)
    request = (agent, conn_path, setting_name)
    dev.zelvo_agent_request = request
    record = ['GetSecrets', setting_name, flags, 'pending']
    am.zelvo_calls.append(record)

    def resume(accepted):
        if getattr(dev, 'zelvo_agent_request', None) is not request:
            return  # withdrawn meanwhile
        dev.zelvo_agent_request = None
        conn.zelvo_refused = not accepted
        if accepted:
            steps.extend([(IP_CONFIG, REASON_NONE), (IP_CHECK, REASON_NONE), (SECONDARIES, REASON_NONE),
                          (ACTIVATED, REASON_NONE)])
        else:
            steps.append((FAILED, REASON_NO_SECRETS))
        GLib.timeout_add(STEP_MS, _next_step, dev_path, steps)

    def on_reply(secrets):
        record[3] = 'answered'
        given = _plain(secrets)
        am.zelvo_given[conn_path] = given
        # Secrets an agent gives are used for this attempt only, never stored.
        merged = {k: dict(v) for k, v in conn.zelvo_settings.items()}
        for setting, values in given.items():
            merged.setdefault(setting, {}).update(values)
        resume(_agent_secret_accepted(nm, merged, setting_name, hints))

    def on_error(error):
        record[3] = error.get_dbus_name() or str(error)
        resume(False)

    am.connection.call_async(agent, SECRET_AGENT_OBJ, SECRET_AGENT_IFACE, 'GetSecrets', 'a{sa{sv}}osasu',
                             (_settings_without_secrets(conn), dbus.ObjectPath(conn_path), setting_name,
                              dbus.Array(hints, signature='s'), dbus.UInt32(flags)),
                             on_reply, on_error, timeout=AGENT_TIMEOUT_S)
    return False  # the steps wait for the agent


def _agent_cancel(dev):
    '''An activation that ends while its agent is asked withdraws the request.'''
    request = getattr(dev, 'zelvo_agent_request', None)
    if not request:
        return
    dev.zelvo_agent_request = None
    agent, conn_path, setting_name = request
    am = dbusmock.get_object(AGENT_MANAGER_OBJ)
    am.zelvo_calls.append(['CancelGetSecrets', setting_name, 0, 'sent'])
    am.connection.call_async(agent, SECRET_AGENT_OBJ, SECRET_AGENT_IFACE, 'CancelGetSecrets', 'os',
                             (dbus.ObjectPath(conn_path), setting_name), lambda: None, lambda _e: None)


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='a(ssu)')
def GetZelvoAgents(_self):
    '''The registered secret agents: unique bus name, identifier, capabilities.'''
    am = dbusmock.get_object(AGENT_MANAGER_OBJ)
    return dbus.Array([(name, ident, dbus.UInt32(caps)) for name, (ident, caps) in am.zelvo_agents.items()],
                      signature='(ssu)')


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='a(ssus)')
def GetZelvoAgentCalls(_self):
    '''Each call to an agent: method, setting, flags, outcome ("answered", "pending", "sent" or
    the agent's error name).'''
    am = dbusmock.get_object(AGENT_MANAGER_OBJ)
    return dbus.Array([(m, s, dbus.UInt32(f), o) for m, s, f, o in am.zelvo_calls], signature='(ssus)')


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='a{sa{sv}}')
def GetZelvoAgentSecrets(_self, conn_path):
    '''The secrets the agent gave last for the connection (empty when none).'''
    given = dbusmock.get_object(AGENT_MANAGER_OBJ).zelvo_given.get(str(conn_path), {})
    return dbus.Dictionary({k: dbus.Dictionary(v, signature='sv') for k, v in given.items()}, signature='sa{sv}')


@dbus.service.method(MOCK_IFACE, in_signature='ssss', out_signature='s')
def AddZelvoAskedConnection(_self, conn_id, ssid, setting_name, method):
    '''A stored wifi connection whose secret is asked at each connection (flagged not saved):
    setting "802-11-wireless-security" with method "wpa-psk" or "none" (WEP), or "802-1x" with an
    EAP method ("peap", "ttls", "tls", "sim", ...) with the identity "alice".'''
    settings = {
        'connection': {'id': dbus.String(conn_id), 'uuid': dbus.String(str(uuid.uuid4())),
                       'type': dbus.String('802-11-wireless'), 'autoconnect': dbus.Boolean(False)},
        '802-11-wireless': {'ssid': dbus.ByteArray(ssid.encode('utf-8')), 'mode': dbus.String('infrastructure'),
                            'security': dbus.String('802-11-wireless-security')},
    }
    if setting_name == '802-11-wireless-security':
        flags_key = 'psk-flags' if method == 'wpa-psk' else 'wep-key-flags'
        settings['802-11-wireless-security'] = {'key-mgmt': dbus.String(method),
                                                flags_key: dbus.UInt32(SECRET_NOT_SAVED)}
    else:
        settings['802-11-wireless-security'] = {'key-mgmt': dbus.String('wpa-eap')}
        x = {'eap': dbus.Array([dbus.String(method)], signature='s'),
             'password-flags': dbus.UInt32(SECRET_NOT_SAVED), 'pin-flags': dbus.UInt32(SECRET_NOT_SAVED),
             'private-key-password-flags': dbus.UInt32(SECRET_NOT_SAVED)}
        x['identity'] = dbus.String('alice')
        if method == 'tls':
            for key in ('client-cert', 'private-key'):
                x[key] = dbus.ByteArray(b'file:///etc/zelvo-test/%s.pem\0' % key.encode())
        if method in ('peap', 'ttls'):
            x['phase2-auth'] = dbus.String('mschapv2')
        settings['802-1x'] = x
    return _add_connection(settings)
