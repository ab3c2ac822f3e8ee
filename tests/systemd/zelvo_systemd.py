'''systemd mock for Zelvo's tests: the stock template, plus units with every name, their load
state, CanStart/CanStop, the running job and the service timeouts; LoadUnit (a name without a
unit answers an object whose LoadState is "not-found"); starts and stops that pass through
"activating" and "deactivating" for a while, a stop that hangs in "deactivating", a start that
ends failed, and starts or stops refused as polkit refuses a user without the right.'''

from gi.repository import GLib

import dbus
import dbusmock
from dbusmock import MOCK_IFACE
from dbusmock.templates import systemd as stock
from dbusmock.templates.systemd import (BUS_NAME, MAIN_OBJ, MAIN_IFACE, UNIT_IFACE, SYSTEM_BUS,  # noqa: F401
                                        PATH_PREFIX, escape_unit_name)
from dbusmock.templates.systemd import *  # noqa: F401,F403  the stock methods

SERVICE_IFACE = 'org.freedesktop.systemd1.Service'
NO_JOB = dbus.Struct((dbus.UInt32(0), dbus.ObjectPath('/')), signature='uo')

# What a unit does when asked, by unit name; absent keys take these values.
DEFAULT_BEHAVIOUR = {
    'start_ms': 0,          # time spent activating
    'stop_ms': 0,           # time spent deactivating
    'hang_stop': False,     # stays deactivating, its job never ends
    'start_fails': False,   # the start ends failed
    'refuse_start': '',     # the D-Bus error StartUnit answers instead
    'refuse_stop': '',      # the D-Bus error StopUnit answers instead
}


def load(mock, parameters):
    stock.load(mock, parameters)
    mock.zelvo_behaviour = {}
    mock.zelvo_timers = {}


def _unit(mock, name):
    path = mock.units.get(str(name))
    return dbusmock.get_object(path) if path else None


def _behaviour(mock, name):
    b = dict(DEFAULT_BEHAVIOUR)
    b.update(mock.zelvo_behaviour.get(str(name), {}))
    return b


def _add_unit(mock, name, load_state, active_state):
    path = f'{PATH_PREFIX}/unit/{escape_unit_name(name)}'
    mock.units[str(name)] = path
    mock.AddObject(path, UNIT_IFACE, {
        'Id': dbus.String(name),
        'Names': dbus.Array([dbus.String(name)], signature='s'),
        'LoadState': dbus.String(load_state),
        'ActiveState': dbus.String(active_state),
        'CanStart': dbus.Boolean(load_state == 'loaded'),
        'CanStop': dbus.Boolean(load_state == 'loaded'),
        'Job': NO_JOB,
    }, [])
    obj = dbusmock.get_object(path)
    if load_state == 'loaded' and name.endswith('.service'):
        obj.AddProperties(SERVICE_IFACE, {
            'TimeoutStartUSec': dbus.UInt64(90 * 1000 * 1000),
            'TimeoutStopUSec': dbus.UInt64(90 * 1000 * 1000),
        })
    return path


def _job(mock, name):
    job_id = mock.next_job_id
    mock.next_job_id += 1
    job_path = f'{PATH_PREFIX}/job/{job_id}'
    mock.EmitSignal(MAIN_IFACE, 'JobNew', 'uos', [job_id, job_path, name])
    return job_id, job_path


def _set_job(unit, job):
    # The mock's UpdateProperties cannot wrap a struct: the job is set in place, and the ActiveState
    # change that always goes with it announces the change.
    unit.props[UNIT_IFACE]['Job'] = job


def _settle(mock, name, job_id, job_path, end_state):
    mock.zelvo_timers.pop(str(name), None)
    unit = _unit(mock, name)
    if unit is None:
        return False
    _set_job(unit, NO_JOB)
    unit.UpdateProperties(UNIT_IFACE, {'ActiveState': dbus.String(end_state)})
    mock.EmitSignal(MAIN_IFACE, 'JobRemoved', 'uoss', [job_id, job_path, name, 'done'])
    return False


def _run_job(mock, name, pending_state, end_state, delay_ms, hang=False):
    unit = _unit(mock, name)
    job_id, job_path = _job(mock, name)
    if delay_ms <= 0 and not hang:
        _settle(mock, name, job_id, job_path, end_state)
        return job_path
    job = dbus.Struct((dbus.UInt32(job_id), dbus.ObjectPath(job_path)), signature='uo')
    _set_job(unit, job)
    unit.UpdateProperties(UNIT_IFACE, {'ActiveState': dbus.String(pending_state)})
    old = mock.zelvo_timers.pop(str(name), None)
    if old is not None:
        GLib.source_remove(old)
    if not hang:
        mock.zelvo_timers[str(name)] = GLib.timeout_add(
            delay_ms, lambda: _settle(mock, name, job_id, job_path, end_state))
    return job_path


def _refuse(error):
    raise dbus.exceptions.DBusException('Access denied' if 'Denied' in error else 'Refused', name=error)


def _no_such_unit(name):
    raise dbus.exceptions.DBusException(f'Unit {name} not found.', name='org.freedesktop.systemd1.NoSuchUnit')


@dbus.service.method(MAIN_IFACE, in_signature='s', out_signature='o')
def LoadUnit(self, name):
    if str(name) not in self.units:
        return _add_unit(self, str(name), 'not-found', 'inactive')
    return self.units[str(name)]


@dbus.service.method(MAIN_IFACE, in_signature='s', out_signature='o')
def GetUnit(self, name):
    unit = _unit(self, name)
    if unit is None or unit.Get(UNIT_IFACE, 'LoadState') == 'not-found':
        _no_such_unit(name)
    return self.units[str(name)]


def _control(mock, name, refusal):
    '''The unit's behaviour, once the unit exists and the request is not refused.'''
    unit = _unit(mock, name)
    if unit is None or unit.Get(UNIT_IFACE, 'LoadState') == 'not-found':
        _no_such_unit(name)
    b = _behaviour(mock, name)
    if b[refusal]:
        _refuse(b[refusal])
    return b


@dbus.service.method(MAIN_IFACE, in_signature='ss', out_signature='o')
def StartUnit(self, name, _mode):
    b = _control(self, name, 'refuse_start')
    end = 'failed' if b['start_fails'] else 'active'
    return _run_job(self, str(name), 'activating', end, b['start_ms'])


@dbus.service.method(MAIN_IFACE, in_signature='ss', out_signature='o')
def StopUnit(self, name, _mode):
    b = _control(self, name, 'refuse_stop')
    return _run_job(self, str(name), 'deactivating', 'inactive', b['stop_ms'], hang=b['hang_stop'])


@dbus.service.method(MOCK_IFACE, in_signature='ss', out_signature='o')
def AddZelvoUnit(self, name, active_state):
    '''A loaded unit in the given ActiveState; its object path.'''
    return _add_unit(self, str(name), 'loaded', str(active_state))


@dbus.service.method(MOCK_IFACE, in_signature='sa{sv}', out_signature='')
def SetUnitBehaviour(self, name, behaviour):
    '''Sets keys of DEFAULT_BEHAVIOUR for the unit.'''
    for key in behaviour:
        if str(key) not in DEFAULT_BEHAVIOUR:
            raise dbus.exceptions.DBusException(f'unknown behaviour {key}', name='org.freedesktop.DBus.Error.InvalidArgs')
    current = self.zelvo_behaviour.setdefault(str(name), {})
    for key, value in behaviour.items():
        current[str(key)] = str(value) if isinstance(value, str) else (bool(value) if isinstance(value, dbus.Boolean)
                                                                        else int(value))
