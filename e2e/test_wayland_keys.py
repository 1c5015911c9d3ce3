"""Global shortcuts through the desktop's shortcuts portal, and the tray icon, on Wayland.

The session's GlobalShortcuts backend is KDE's: it files the program's shortcuts in kglobalaccel
under the portal session's token, and kglobalaccel's invokeShortcut fires one as a key press would
(no KWin: there is no real key input).
"""

import re
import time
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
        """kglobalaccel's {id: (description, keys)} for our component."""
        env = dict(self.desktop.env, LC_ALL="C.UTF-8")  # gdbus prints "?" for "á" in a locale it lacks
        out = self.desktop.run(["gdbus", "call", "--session", "--dest", "org.kde.kglobalaccel", "--object-path",
                                COMPONENT, "--method", "org.kde.kglobalaccel.Component.allShortcutInfos"],
                               check=False, env=env)
        if out.returncode != 0:
            return {}
        # Each info: (id, description, component, component name, context, context name, keys, defaults).
        found = re.findall(r"\('([^']*)', '([^']*)', 'lumzo', '[^']*', '[^']*', '[^']*', \[(\d+)\]", out.stdout)
        return {sid: (description, int(keys)) for sid, description, keys in found}

    def test_the_six_shortcuts_reach_the_desktop_and_a_press_opens_the_selector(self):
        d = self.desktop
        d.start_lumzo()
        infos = wait_until(lambda: (lambda i: i if len(i) == len(SIX) else None)(self.shortcut_infos()),
                           timeout=20, what="the six shortcuts in kglobalaccel")
        self.assertEqual({sid: description for sid, (description, _keys) in infos.items()}, SIX)
        # Bound to the keys asked for: Ctrl+Shift+1 to 6, as Qt codes them (Ctrl 0x04000000, Shift 0x02000000).
        for n, sid in enumerate(SIX, start=1):
            self.assertEqual(infos[sid][1], 0x04000000 | 0x02000000 | ord(str(n)), sid)
        self.assertEqual(d.lumzo_windows(), [])

        pressed = time.monotonic()
        d.invoke_shortcut(COMPONENT, "captureArea")
        # The selector: one overlay across the output (not an alert), titled with the program's name.
        overlays = wait_until(lambda: d.lumzo_windows("Lumzo") or None, timeout=10, what="the area selector")
        self.assertEqual([w["name"] for w in overlays], ["Lumzo"])
        self.assertEqual(overlays[0]["rect"]["width"], d.width, overlays[0])
        print(f"\nshortcut -> selector on screen: {(time.monotonic() - pressed) * 1000:.0f} ms "
              f"(kglobalaccel's call and the compositor's tree read included)")

    def test_the_tray_icon_registers_with_the_bar_and_activating_it_opens_the_menu(self):
        d = self.desktop
        d.start_lumzo()
        items = wait_until(lambda: d.status_notifier_items() or None, timeout=20, what="our tray item")
        self.assertEqual(len(items), 1, items)
        name, path = items[0].split("/", 1)
        path = "/" + path

        # The bar activates an item with a left click: Activate(x, y) on the item, as here.
        def activate():
            d.run(["gdbus", "call", "--session", "--dest", name, "--object-path", path, "--method",
                   "org.kde.StatusNotifierItem.Activate", "10", "10"])

        activate()
        menus = wait_until(lambda: d.lumzo_windows("Lumzo") or None, timeout=10, what="the status menu")
        self.assertEqual(len(menus), 1, menus)
        # No popup can be placed at the icon here: the menu is a window of its own, at its own
        # size, which the compositor floats instead of tiling it over the output.
        menu = menus[0]
        self.assertEqual(menu["type"], "floating_con", menu)
        self.assertLess(menu["rect"]["width"], d.width // 2)
        self.assertLess(menu["rect"]["height"], d.height // 2)
        d.type_keys("Escape")
        wait_until(lambda: not d.lumzo_windows(), timeout=10, what="the menu to close")

        # As a popup closes on a click elsewhere, the window closes when another one takes the keyboard.
        activate()
        wait_until(lambda: d.lumzo_windows("Lumzo") or None, timeout=10, what="the status menu again")
        d.animated_window()
        wait_until(lambda: not d.lumzo_windows(), timeout=10, what="the menu to close for another window")


if __name__ == "__main__":
    unittest.main()
