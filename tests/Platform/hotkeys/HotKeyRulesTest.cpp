#include "hotkeys/GrabRules.h"
#include "hotkeys/GrabTable.h"
#include "hotkeys/HotKeyService.h"
#include "hotkeys/KeySyms.h"

#include <gtest/gtest.h>

using namespace Platform::HotKeys;

namespace {
constexpr std::uint16_t kMod3 = 1 << 5;
constexpr std::uint16_t kMod5 = 1 << 7;
constexpr std::uint32_t kSuperL = 0xffeb, kSuperR = 0xffec, kHyperL = 0xffed, kAltL = 0xffe9, kMetaL = 0xffe7,
                        kNumLock = 0xff7f, kShiftL = 0xffe1, kCapsLock = 0xffe5, kControlL = 0xffe3;
} // namespace

TEST(KeySyms, QtKeysBecomeTheSymbolsTheKeyboardTypes)
{
    struct Case {
        Qt::Key key;
        std::uint32_t keysym;
    };
    // Letters as the lower-case symbol of a key's first column, whatever case Qt names them in;
    // the digits and punctuation as themselves; the rest by their own symbols.
    const Case cases[] = {
        {Qt::Key_1, '1'},           {Qt::Key_6, '6'},         {Qt::Key_0, '0'},         {Qt::Key_A, 'a'},
        {Qt::Key_Q, 'q'},           {Qt::Key_Z, 'z'},         {Qt::Key_Space, ' '},     {Qt::Key_Minus, '-'},
        {Qt::Key_BracketLeft, '['}, {Qt::Key_Agrave, 0xe0},   {Qt::Key_multiply, 0xd7}, {Qt::Key_ssharp, 0xdf},
        {Qt::Key_Escape, 0xff1b},   {Qt::Key_Return, 0xff0d}, {Qt::Key_Enter, 0xff8d},  {Qt::Key_Tab, 0xff09},
        {Qt::Key_Backtab, 0xfe20},  {Qt::Key_Print, 0xff61},  {Qt::Key_Delete, 0xffff}, {Qt::Key_Up, 0xff52},
        {Qt::Key_PageDown, 0xff56}, {Qt::Key_F1, 0xffbe},     {Qt::Key_F12, 0xffc9},    {Qt::Key_F35, 0xffe0},
    };
    for (const Case& c : cases) {
        const auto keysym = keysymFor(c.key);
        ASSERT_TRUE(keysym) << c.key;
        EXPECT_EQ(*keysym, c.keysym) << c.key;
    }
    // Modifier keys alone, keys X has no symbol for, and no key at all.
    for (const Qt::Key none :
         {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Meta, Qt::Key_CapsLock, Qt::Key_unknown, Qt::Key_Launch0, Qt::Key(0)})
        EXPECT_FALSE(keysymFor(none)) << none;
}

TEST(ModifierMap, FindsSuperAltAndNumLockWhereverTheKeyboardPutsThem)
{
    std::array<std::vector<std::uint32_t>, 8> usual;
    usual[0] = {kShiftL};
    usual[1] = {kCapsLock};
    usual[2] = {kControlL};
    usual[3] = {kAltL, kMetaL};
    usual[4] = {kNumLock};
    usual[6] = {kSuperL, kSuperR, kHyperL};
    EXPECT_EQ(modifierBitsFrom(usual), (ModifierBits{kXMod4, kXMod1, kXMod2}));

    std::array<std::vector<std::uint32_t>, 8> moved;
    moved[3] = {kAltL};
    moved[5] = {kSuperR};
    moved[7] = {kNumLock};
    EXPECT_EQ(modifierBitsFrom(moved), (ModifierBits{kMod3, kXMod1, kMod5}));

    // Nothing mapped: Super and Alt keep their usual bits, and there is no Num Lock to allow for.
    EXPECT_EQ(modifierBitsFrom({}), (ModifierBits{kXMod4, kXMod1, 0}));
}

TEST(ModifierMap, ShortcutFlagsBecomeXModifiers)
{
    const ModifierBits usual{kXMod4, kXMod1, kXMod2};
    const ModifierBits moved{kMod3, kXMod1, kMod5};
    EXPECT_EQ(xModifiers(Qt::ControlModifier | Qt::ShiftModifier, usual), kXControl | kXShift);
    // Meta is the Super key, wherever this keyboard's map puts it.
    EXPECT_EQ(xModifiers(Qt::ControlModifier | Qt::MetaModifier, usual), kXControl | kXMod4);
    EXPECT_EQ(xModifiers(Qt::ControlModifier | Qt::MetaModifier, moved), kXControl | kMod3);
    EXPECT_EQ(xModifiers(Qt::AltModifier | Qt::ShiftModifier, usual), kXMod1 | kXShift);
    EXPECT_EQ(xModifiers(Qt::NoModifier, usual), 0);
    // The keypad and group-switch flags are no keys one can hold.
    EXPECT_FALSE(xModifiers(Qt::ControlModifier | Qt::KeypadModifier, usual));
    EXPECT_FALSE(xModifiers(Qt::GroupSwitchModifier, usual));
}

TEST(ModifierMap, EveryLockCombinationIsGrabbed)
{
    EXPECT_EQ(lockCombinations({kXMod4, kXMod1, kXMod2}),
              (std::vector<std::uint16_t>{0, kXLock, kXMod2, static_cast<std::uint16_t>(kXMod2 | kXLock)}));
    EXPECT_EQ(lockCombinations({kXMod4, kXMod1, kMod5}),
              (std::vector<std::uint16_t>{0, kXLock, kMod5, static_cast<std::uint16_t>(kMod5 | kXLock)}));
    EXPECT_EQ(lockCombinations({kXMod4, kXMod1, 0}), (std::vector<std::uint16_t>{0, kXLock}));
}

TEST(ModifierMap, PressStateLosesLocksAndButtons)
{
    const ModifierBits usual{kXMod4, kXMod1, kXMod2};
    constexpr std::uint16_t kButton1 = 1 << 8;
    EXPECT_EQ(significantState(kXControl | kXShift | kXLock | kXMod2 | kButton1, usual), kXControl | kXShift);
    EXPECT_EQ(significantState(kXControl | kXMod4, usual), kXControl | kXMod4);
    // Mod2 is an ordinary modifier on a keyboard whose Num Lock lives elsewhere.
    EXPECT_EQ(significantState(kXMod2, {kXMod4, kXMod1, kMod5}), kXMod2);
}

namespace {
GrabTable::Grab grab(std::uint32_t id, std::vector<std::uint8_t> keycodes, std::uint16_t mask)
{
    GrabTable::Grab g;
    g.id = {0x5452564E, id};
    g.keycodes = std::move(keycodes);
    g.mask = mask;
    return g;
}
} // namespace

TEST(GrabTable, RoutesAPressToTheRegistrationOfItsKeyAndModifiers)
{
    GrabTable table;
    table.add(grab(1, {10}, kXControl | kXShift));
    const Handle second = table.add(grab(2, {11}, kXControl | kXShift));
    table.add(grab(3, {10}, kXControl | kXMod4));

    EXPECT_EQ(table.press(11, kXControl | kXShift, 0).fire, (HotKeyId{0x5452564E, 2}));
    table.release(11);
    EXPECT_EQ(table.press(10, kXControl | kXMod4, 10).fire, (HotKeyId{0x5452564E, 3}));
    table.release(10);
    // Not ours: another modifier set, another key.
    EXPECT_FALSE(table.press(10, kXControl, 20).ours);
    EXPECT_FALSE(table.press(12, kXControl | kXShift, 30).ours);

    EXPECT_TRUE(table.held({11}, kXControl | kXShift));
    EXPECT_FALSE(table.held({11}, kXControl));
    table.remove(second);
    EXPECT_FALSE(table.held({11}, kXControl | kXShift));
    EXPECT_FALSE(table.press(11, kXControl | kXShift, 40).ours);
}

TEST(GrabTable, HoldingTheKeysFiresOnce)
{
    GrabTable table;
    table.add(grab(1, {10}, kXControl | kXShift));
    const std::uint16_t cs = kXControl | kXShift;
    EXPECT_TRUE(table.press(10, cs, 1000).fire);
    // The keyboard's auto-repeat: presses without releases, a few dozen milliseconds apart.
    for (std::uint32_t t = 1660; t < 3000; t += 40) {
        const auto repeat = table.press(10, cs, t);
        EXPECT_TRUE(repeat.ours);
        EXPECT_FALSE(repeat.fire) << t;
    }
    table.release(10);
    EXPECT_TRUE(table.press(10, cs, 3100).fire);
    // A release that never came (focus moved away) does not block the key for good.
    EXPECT_TRUE(table.press(10, cs, 4200).fire);
    // The server clock wraps around.
    table.release(10);
    EXPECT_TRUE(table.press(10, cs, 0xFFFFFFF0u).fire);
    EXPECT_FALSE(table.press(10, cs, 0x10u).fire);
}
