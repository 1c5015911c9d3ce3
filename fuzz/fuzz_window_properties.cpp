// Window properties other programs set on their windows, as the server hands them over.
#include "FuzzSupport.h"
#include "windows/WindowProperties.h"

using namespace Platform::WindowProperties;

namespace {

// Gives each listed atom its own number, 300 to 327, so no two of them can be mistaken for each
// other. Atoms left out of the list, such as cardinal and window, keep the values Atoms starts
// with.
Atoms fuzzAtoms()
{
    Atoms a;
    std::uint32_t next = 300;
    for (std::uint32_t* atom : {&a.utf8String,        &a.compoundText,     &a.netClientListStacking,
                                &a.netCurrentDesktop, &a.netFrameExtents,  &a.gtkFrameExtents,
                                &a.netWmState,        &a.netWmStateHidden, &a.netWmStateSticky,
                                &a.netWmDesktop,      &a.netWmWindowType,  &a.typeDesktop,
                                &a.typeDock,          &a.typeToolbar,      &a.typeMenu,
                                &a.typeUtility,       &a.typeSplash,       &a.typeDialog,
                                &a.typeDropdownMenu,  &a.typePopupMenu,    &a.typeTooltip,
                                &a.typeNotification,  &a.typeCombo,        &a.typeDnd,
                                &a.typeNormal,        &a.netWmPid,         &a.netWmName,
                                &a.netWmVisibleName})
        *atom = next++;
    return a;
}

// Types the decisions look for, so the fuzzer reaches past the type checks often.
Property property(Fuzz::Input& in, const Atoms& atoms)
{
    Property p;
    // One byte steers three choices: bit 0 presence, bits 1 to 3 the type, bits 4 and 5 the
    // format. For example, 0x03 means present, type window, format 32.
    const std::uint8_t head = in.byte();
    p.present = head & 1;
    // The u32 is read on every call, even when another type is picked, so the choice of type does
    // not shift the bytes that follow. Its range of 0 to 399 covers the made-up atoms as well as
    // unknown numbers.
    const std::uint32_t types[] = {atoms.cardinal,   atoms.window,       atoms.string,   atoms.atom,
                                   atoms.utf8String, atoms.compoundText, in.u32() % 400, 0};
    p.type = types[(head >> 1) % 8];
    const std::uint8_t formats[] = {32, 8, 16, 0};
    p.format = formats[(head >> 4) % 4];
    // The count read is at most 255 * 4 + 3 = 1023, so the input's own length or that count sets
    // the size, not the 4096.
    p.bytes = in.bytes(4096);
    return p;
}

} // namespace

// Fills a whole window description from the input, runs the single decisions on it, then runs
// describe, which gets the same facts together. Once the input is used up the reader yields zeros
// and empty bytes, so short inputs still run to the end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Atoms atoms = fuzzAtoms();
    Fuzz::Input in(data, size);
    WindowFacts facts;
    facts.id = in.u32();
    // Positions run from -10000 to 9999 and sizes from 0 to 19999, so empty rectangles and windows
    // off the screen both occur.
    facts.clientOuter = QRect(int(in.u32() % 20000) - 10000, int(in.u32() % 20000) - 10000, int(in.u32() % 20000),
                              int(in.u32() % 20000));
    facts.viewable = in.byte() & 1;
    // The order of this list decides which input bytes feed which property; changing it gives
    // saved inputs another meaning.
    for (Property* p : {&facts.frameExtents, &facts.gtkFrameExtents, &facts.state, &facts.desktop, &facts.windowType,
                        &facts.pid, &facts.netName, &facts.visibleName, &facts.wmName})
        *p = property(in, atoms);
    // Covers both an unknown current desktop and desktops 0 to 7.
    const std::optional<std::uint32_t> current =
        (in.byte() & 1) ? std::optional<std::uint32_t>(in.u32() % 8) : std::nullopt;

    const QString name = windowName(facts.netName, facts.visibleName, facts.wmName, atoms);
    for (const QChar c : name)
        FUZZ_CHECK(!c.isNull() && c.category() != QChar::Other_Control);
    // The last argument caps the list, however many values the property holds.
    FUZZ_CHECK(values32(facts.state, atoms.atom, 16).size() <= 16);
    if (const auto e = extents(facts.frameExtents, atoms))
        FUZZ_CHECK(e->left >= 0 && e->right >= 0 && e->top >= 0 && e->bottom >= 0);
    (void)cardinal(facts.pid, atoms);
    (void)layerFor(facts.windowType, atoms);
    (void)frame(facts.clientOuter, extents(facts.frameExtents, atoms), extents(facts.gtkFrameExtents, atoms));
    // Having no description is an accepted outcome. When there is one, it must keep the window's
    // id and have a frame with an area, even if the client rectangle was empty.
    if (const auto described = describe(facts, atoms, current)) {
        FUZZ_CHECK(described->id == facts.id);
        FUZZ_CHECK(!described->frame.isEmpty());
    }
    return 0;
}
