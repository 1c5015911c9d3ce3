"""Global shortcuts through the desktop's shortcuts portal, and the tray icon, on Wayland.

The session's GlobalShortcuts backend is KDE's: it files the program's shortcuts in kglobalaccel
under the portal session's token, and kglobalaccel's invokeShortcut fires one as a key press would
(no KWin: there is no real key input).
"""

import re
import unittest

from harness import wait_until
from wayland_session import WaylandTestCase, require_wayland_session

COMPONENT = "/component/lumzo"
SIX = {
    "captureScreen": "Capturar tela",
    "captureArea": "Capturar área",
    "captureWindow": "Capturar janela",
    "recordScreen": "Gravar tela",
    "recordAudio": "Gravar áudio",
    "extractText": "Extrair texto",
}


@require_wayland_session()
class WaylandKeysTest(WaylandTestCase):

    def shortcut_infos(self):
        """kglobalaccel's (id, description) pairs for our component."""
        out = self.desktop.run(["gdbus", "call", "--session", "--dest", "org.kde.kglobalaccel", "--object-path",
                                COMPONENT, "--method", "org.kde.kglobalaccel.Component.allShortcutInfos"],
                               check=False)
        if out.returncode != 0:
            return {}
        # Each info is (context, context name, component, component name, id, description, keys, defaults).
        return dict(re.findall(r"\('[^']*', '[^']*', 'lumzo', '[^']*', '([^']*)', '([^']*)'", out.stdout))

    def test_the_six_shortcuts_reach_the_desktop_and_a_press_opens_the_selector(self):
        d = self.desktop
        d.start_lumzo()
        infos = wait_until(lambda: (lambda i: i if len(i) == len(SIX) else None)(self.shortcut_infos()),
                           timeout=20, what="the six shortcuts in kglobalaccel")
        self.assertEqual(infos, SIX)
        self.assertEqual(d.lumzo_windows(), [])

        d.invoke_shortcut(COMPONENT, "captureArea")
        # The selector: one overlay over the whole output, titled with the program's name.
        overlays = wait_until(lambda: d.lumzo_windows("Lumzo") or None, timeout=10, what="the area selector")
        self.assertEqual([w["name"] for w in overlays], ["Lumzo"])
        rect = overlays[0]["rect"]
        self.assertEqual((rect["width"], rect["height"]), (d.width, d.height))
        d.type_keys("Escape")
        wait_until(lambda: not d.lumzo_windows(), timeout=10, what="the selector to close")

    def test_the_tray_icon_registers_with_the_bar_and_activating_it_opens_the_menu(self):
        d = self.desktop
        d.start_lumzo()
        items = wait_until(lambda: d.status_notifier_items() or None, timeout=20, what="our tray item")
        self.assertEqual(len(items), 1, items)
        name, path = items[0].split("/", 1)
        path = "/" + path
        # The bar activates an item with a left click: Activate(x, y) on the item, as here.
        d.run(["gdbus", "call", "--session", "--dest", name, "--object-path", path, "--method",
               "org.kde.StatusNotifierItem.Activate", "10", "10"])
        menus = wait_until(lambda: d.lumzo_windows("Lumzo") or None, timeout=10, what="the status menu")
        self.assertEqual(len(menus), 1, menus)


if __name__ == "__main__":
    unittest.main()
