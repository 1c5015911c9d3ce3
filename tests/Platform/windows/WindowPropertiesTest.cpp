/*
 * Table tests for the functions that turn raw X11 window properties into extents, names and window
 * descriptions. Small builders pack values into Property objects as a window would carry them, and
 * the tables pair these with the result expected from extents(), windowName(), describe() or
 * values32(). The tables and tests share one set of made-up atoms, so types can be compared
 * without an X server. Malformed input must come out as a missing, empty or default result, not as
 * an error.
 */
#include "windows/WindowProperties.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Platform::WindowProperties;

namespace {

// Numbers the listed atoms 300 to 327 in list order, so no two of them can be mistaken for each
// other; typeDesktop, the twelfth, gets 311 and typeDock 312. The cardinal, atom, string and
// window types are not in the list and keep the values that Atoms gives them.
Atoms testAtoms()
{
    Atoms a;
    std::uint32_t next = 300;
    // An atom added to Atoms should join this list too, or it keeps its default and a case using
    // it could match the wrong type.
    for (std::uint32_t* field : {&a.utf8String,        &a.compoundText,     &a.netClientListStacking,
                                 &a.netCurrentDesktop, &a.netFrameExtents,  &a.gtkFrameExtents,
                                 &a.netWmState,        &a.netWmStateHidden, &a.netWmStateSticky,
                                 &a.netWmDesktop,      &a.netWmWindowType,  &a.typeDesktop,
                                 &a.typeDock,          &a.typeToolbar,      &a.typeMenu,
                                 &a.typeUtility,       &a.typeSplash,       &a.typeDialog,
                                 &a.typeDropdownMenu,  &a.typePopupMenu,    &a.typeTooltip,
                                 &a.typeNotification,  &a.typeCombo,        &a.typeDnd,
                                 &a.typeNormal,        &a.netWmPid,         &a.netWmName,
                                 &a.netWmVisibleName})
        *field = next++;
    return a;
}
// Stays above the tables, which build their properties from it.
const Atoms A = testAtoms();

// Packs each value as four bytes in the machine's own byte order. The format argument changes just
// the label, not the packing, so a case can offer sound 32-bit data that claims to be 16-bit.
Property prop32(std::uint32_t type, std::initializer_list<std::uint32_t> values, std::uint8_t format = 32)
{
    // The leading true sets this apart from a default Property{}, which the tables use for a
    // property the window does not have.
    Property p{true, type, format, {}};
    for (const std::uint32_t v : values)
        p.bytes.append(reinterpret_cast<const char*>(&v), 4);
    return p;
}
Property prop8(std::uint32_t type, QByteArray bytes)
{
    return Property{true, type, 8, std::move(bytes)};
}
// Cuts bytes off the end to leave a partial last value. Four values take 16 bytes, so cutting one
// leaves 15, which is three whole values and three stray bytes. The property is taken by value, so
// the caller's copy stays whole.
Property truncated(Property p, int bytes)
{
    p.bytes.chop(bytes);
    return p;
}

// No expected value means that extents() must refuse the property as a whole, with no partly
// filled result.
struct ExtentsCase {
    const char* name;
    Property property;
    std::optional<Extents> expected;
};
class FrameExtentsProperty : public ::testing::TestWithParam<ExtentsCase> {};
TEST_P(FrameExtentsProperty, IsReadOnlyWhenWellFormed)
{
    // The case name is printed on failure because the generated test names hold just an index.
    EXPECT_EQ(extents(GetParam().property, A), GetParam().expected) << GetParam().name;
}
// Extents run left, right, top, bottom. A fifth value is ignored, but three values, or a fourth
// with a byte missing, are refused. One huge value such as 0xFFFFFFFF spoils the whole property
// even when the other three are zero. The tests are called case0, case1 and so on, as GoogleTest
// does not accept the spaces in the readable names.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameExtentsProperty,
    ::testing::Values(ExtentsCase{"well formed", prop32(A.cardinal, {1, 2, 20, 3}), Extents{1, 2, 20, 3}},
                      ExtentsCase{"extra values ignored", prop32(A.cardinal, {1, 2, 3, 4, 99}), Extents{1, 2, 3, 4}},
                      ExtentsCase{"absent", Property{}, std::nullopt},
                      ExtentsCase{"three values", prop32(A.cardinal, {1, 2, 3}), std::nullopt},
                      ExtentsCase{"last value cut short", truncated(prop32(A.cardinal, {1, 2, 3, 4}), 1), std::nullopt},
                      ExtentsCase{"wrong type", prop32(A.atom, {1, 2, 3, 4}), std::nullopt},
                      ExtentsCase{"wrong format", prop32(A.cardinal, {1, 2, 3, 4}, 16), std::nullopt},
                      ExtentsCase{"huge value", prop32(A.cardinal, {0xFFFFFFFFu, 0, 0, 0}), std::nullopt},
                      ExtentsCase{"empty", prop32(A.cardinal, {}), std::nullopt}),
    [](const auto& tested) { return "case" + std::to_string(tested.index); });

// The three properties stand in the order windowName() takes them, which is also their order of
// preference; {} is a property that is absent.
struct NameCase {
    const char* name;
    Property net, visible, wm;
    QString expected;
};
class WindowNameProperties : public ::testing::TestWithParam<NameCase> {};
TEST_P(WindowNameProperties, FallBackInOrderAndStayPlainText)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(windowName(c.net, c.visible, c.wm, A), c.expected) << c.name;
}
// A source is passed over when its type or format is wrong or its text is empty, and the next one
// is tried. The format 32 case holds bytes that would read as "AAAA", so the format has to be
// checked and not just the content. An escape byte makes compound text unreadable and gives an
// empty name, while in UTF-8 just the control character goes and "[31m" stays. The NUL case passes
// its length of 7, since QByteArray would otherwise stop at "one" by itself.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowNameProperties,
    ::testing::Values(
        NameCase{"net name wins", prop8(A.utf8String, "Caf\xc3\xa9"), prop8(A.utf8String, "v"), prop8(A.string, "w"),
                 QString::fromUtf8("Café")},
        NameCase{
            "visible name when net name missing", {}, prop8(A.utf8String, "visible"), prop8(A.string, "w"), "visible"},
        NameCase{"net name of wrong type skipped", prop8(A.string, "latin"), {}, prop8(A.string, "wm"), "wm"},
        NameCase{"net name in format 32 skipped", prop32(A.utf8String, {0x41414141}), {}, prop8(A.string, "wm"), "wm"},
        NameCase{"latin-1 WM_NAME", {}, {}, prop8(A.string, "Caf\xe9"), QString::fromUtf8("Café")},
        NameCase{"plain compound text", {}, {}, prop8(A.compoundText, "xterm"), "xterm"},
        NameCase{"compound text with charset switches", {}, {}, prop8(A.compoundText, "\x1b%Gabc"), ""},
        NameCase{"control characters removed", prop8(A.utf8String, "a\nb\tc\x1b[31m"), {}, {}, "abc[31m"},
        NameCase{"stops at a NUL", prop8(A.utf8String, QByteArray("one\0two", 7)), {}, {}, "one"},
        NameCase{"empty net name falls back", prop8(A.utf8String, ""), {}, prop8(A.string, "wm"), "wm"},
        NameCase{"invalid UTF-8 replaced", prop8(A.utf8String, "a\xff"), {}, {}, QString::fromUtf8("a\xef\xbf\xbd")},
        NameCase{"nothing readable", {}, {}, prop32(A.string, {1}), ""}),
    [](const auto& tested) { return "case" + std::to_string(tested.index); });

// The cap counts QString units: 5000 letters come back as 512. The table's tests run under the
// "Table/" prefix, so this one forms a suite of its own.
TEST(WindowNameProperties, LongNamesAreCapped)
{
    EXPECT_EQ(windowName(prop8(A.utf8String, QByteArray(5000, 'x')), {}, {}, A).size(), 512);
}

// An empty currentDesktop stands for a desktop that could not be found out, and an empty expected
// for a window that describe() leaves out.
struct DescribeCase {
    const char* name;
    WindowFacts facts;
    std::optional<std::uint32_t> currentDesktop;
    std::optional<DescribedWindow> expected;
};

// Starts from a window that passes the checks and lets a case alter just what it is about. The
// change is tested before the call because calling an empty std::function throws.
WindowFacts facts(std::function<void(WindowFacts&)> change = {})
{
    WindowFacts f;
    f.id = 77;
    f.clientOuter = QRect(100, 50, 400, 300);
    f.viewable = true;
    f.pid = prop32(A.cardinal, {1234});
    f.netName = prop8(A.utf8String, "Editor");
    if (change)
        change(f);
    return f;
}
// The result that matches an unchanged facts(): id, frame, pid, layer 0 and title. A case that
// alters the facts alters the same part here.
DescribedWindow described(std::function<void(DescribedWindow&)> change = {})
{
    DescribedWindow d{77, QRect(100, 50, 400, 300), 1234, 0, "Editor"};
    if (change)
        change(d);
    return d;
}

class DescribeWindow : public ::testing::TestWithParam<DescribeCase> {};
TEST_P(DescribeWindow, KeepsOnlyWindowsOnScreen)
{
    const DescribeCase& c = GetParam();
    EXPECT_EQ(describe(c.facts, A, c.currentDesktop), c.expected) << c.name;
}
// A window goes missing from the result when it is unmapped, hidden, of zero size, of the desktop
// type, or on a desktop known not to be the current one. 0xFFFFFFFF in the desktop property means
// all desktops, so that window stays. A pid of 0x80000000 does not fit a signed 32-bit number and
// becomes 0, but the window is still listed.
INSTANTIATE_TEST_SUITE_P(
    Table, DescribeWindow,
    ::testing::Values(
        DescribeCase{"plain window", facts(), 0u, described()},
        DescribeCase{"unmapped", facts([](auto& f) { f.viewable = false; }), 0u, std::nullopt},
        DescribeCase{"minimised", facts([](auto& f) { f.state = prop32(A.atom, {A.netWmStateHidden}); }), 0u,
                     std::nullopt},
        DescribeCase{"other desktop", facts([](auto& f) { f.desktop = prop32(A.cardinal, {2}); }), 0u, std::nullopt},
        DescribeCase{"current desktop", facts([](auto& f) { f.desktop = prop32(A.cardinal, {2}); }), 2u, described()},
        DescribeCase{"on all desktops", facts([](auto& f) { f.desktop = prop32(A.cardinal, {0xFFFFFFFFu}); }), 0u,
                     described()},
        DescribeCase{"sticky on another desktop", facts([](auto& f) {
                         f.desktop = prop32(A.cardinal, {3});
                         // Sticky outweighs the desktop number, so desktop 3 does not hide the
                         // window while desktop 0 is current.
                         f.state = prop32(A.atom, {A.netWmStateSticky});
                     }),
                     0u, described()},
        DescribeCase{"desktop unknown", facts([](auto& f) { f.desktop = prop32(A.cardinal, {3}); }), std::nullopt,
                     described()},
        DescribeCase{"decorations added", facts([](auto& f) {
                         // The extents grow the client area: x is 100 - 2 = 98, y is 50 - 25 = 25,
                         // the width 400 + 2 + 3 = 405 and the height 300 + 25 + 4 = 329.
                         f.frameExtents = prop32(A.cardinal, {2, 3, 25, 4});
                     }),
                     0u, described([](auto& d) { d.frame = QRect(98, 25, 405, 329); })},
        DescribeCase{"client-side shadows removed", facts([](auto& f) {
                         // These extents shrink the frame instead, as the shadow is part of the
                         // client area: x is 100 + 10, y is 50 + 8, the width 400 - 20 = 380 and
                         // the height 300 - 20 = 280.
                         f.gtkFrameExtents = prop32(A.cardinal, {10, 10, 8, 12});
                     }),
                     0u, described([](auto& d) { d.frame = QRect(110, 58, 380, 280); })},
        DescribeCase{"shadows larger than the window ignored", facts([](auto& f) {
                         // Left and right add up to 600 on a window 400 wide, which would give a
                         // negative width, so the frame stays as it was.
                         f.gtkFrameExtents = prop32(A.cardinal, {300, 300, 0, 0});
                     }),
                     0u, described()},
        DescribeCase{"malformed decorations ignored", facts([](auto& f) {
                         f.frameExtents = prop32(A.cardinal, {0xFFFF0000u, 1, 1, 1});
                     }),
                     0u, described()},
        DescribeCase{"dock layer", facts([](auto& f) { f.windowType = prop32(A.atom, {A.typeDock}); }), 0u,
                     described([](auto& d) { d.layer = Layer::dock; })},
        DescribeCase{"unknown type then dialog", facts([](auto& f) {
                         // 9999 lies outside the atoms numbered above, so the search goes on to
                         // the dialog type, which has layer 0 like a plain window.
                         f.windowType = prop32(A.atom, {9999, A.typeDialog});
                     }),
                     0u, described()},
        DescribeCase{"popup menu layer", facts([](auto& f) { f.windowType = prop32(A.atom, {A.typePopupMenu}); }), 0u,
                     described([](auto& d) { d.layer = Layer::popupMenu; })},
        DescribeCase{"desktop window left out", facts([](auto& f) { f.windowType = prop32(A.atom, {A.typeDesktop}); }),
                     0u, std::nullopt},
        DescribeCase{"type of the wrong kind ignored",
                     facts([](auto& f) { f.windowType = prop32(A.cardinal, {A.typeDock}); }), 0u, described()},
        DescribeCase{"no pid", facts([](auto& f) { f.pid = {}; }), 0u, described([](auto& d) { d.pid = 0; })},
        DescribeCase{"pid beyond 31 bits", facts([](auto& f) { f.pid = prop32(A.cardinal, {0x80000000u}); }), 0u,
                     described([](auto& d) { d.pid = 0; })},
        DescribeCase{"pid of the wrong format", facts([](auto& f) { f.pid = prop8(A.cardinal, "1234"); }), 0u,
                     described([](auto& d) { d.pid = 0; })},
        DescribeCase{"zero size", facts([](auto& f) { f.clientOuter = QRect(5, 5, 0, 10); }), 0u, std::nullopt}),
    [](const auto& tested) { return "case" + std::to_string(tested.index); });

TEST(WindowPropertyValues, ReadAtMostWhatWasAskedFor)
{
    EXPECT_EQ(values32(prop32(A.window, {1, 2, 3}), A.window, 2), (std::vector<std::uint32_t>{1, 2}));
    // Three values take 12 bytes; without the last two, 10 are left, and the broken third value is
    // dropped although ten were asked for.
    EXPECT_EQ(values32(truncated(prop32(A.window, {1, 2, 3}), 2), A.window, 10), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_TRUE(values32(prop32(A.window, {1}), A.cardinal, 10).empty());
}

} // namespace
