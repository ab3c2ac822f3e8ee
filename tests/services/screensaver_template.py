'''The desktop's screen saver service (org.freedesktop.ScreenSaver) for the services tests.

Parameters: "active" (bool, the state at start), "delay" (seconds GetActive takes to answer,
to stand for a service that hangs).
'''

BUS_NAME = 'org.freedesktop.ScreenSaver'
MAIN_OBJ = '/org/freedesktop/ScreenSaver'
MAIN_IFACE = 'org.freedesktop.ScreenSaver'
SYSTEM_BUS = False


def load(mock, parameters):
    mock.is_active = bool(parameters.get('active', False))
    mock.answer_delay = float(parameters.get('delay', 0))
    mock.AddMethods(MAIN_IFACE, [
        ('GetActive', '', 'b', 'time.sleep(self.answer_delay); ret = self.is_active'),
        ('SetActive', 'b', 'b', 'self.is_active = args[0]; ret = True'),
    ])
