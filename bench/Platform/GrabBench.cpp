// Costs of the still grab, the window list, and the same figures for two stock tools measured in
// the same run against the same private X server (their times include starting a process and
// writing the cheapest format each offers).

#include "../../tests/support/PrivateXServer.h"
#include "grab/GrabConnection.h"
#include "windows/WindowListReader.h"
#include "x11/X11Connection.h"

#include <benchmark/benchmark.h>

#include <QStandardPaths>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

// POSIX leaves it to the program to declare this variable; runCommand copies the environment from
// it.
extern char** environ;

namespace {

// One server per size for the whole run; Xvfb chooses its display number itself.
PrivateXServer& serverFor(int w, int h, bool shm = true)
{
    // The key holds the shared memory choice as well as the size, so 1920x1080 with and without
    // MIT-SHM are two servers. The benchmarks that use the default share one server per size, so
    // whatever one leaves on it is seen by the next.
    static std::map<std::tuple<int, int, bool>, std::unique_ptr<PrivateXServer>> servers;
    // Asking for a missing key inserts an empty pointer, which the next lines fill. A server that
    // did not start stays in the map too, so callers test running() before they connect.
    auto& s = servers[{w, h, shm}];
    if (!s)
        s = std::make_unique<PrivateXServer>(QSize(w, h), shm ? QStringList{} : QStringList{"-extension", "MIT-SHM"});
    return *s;
}

// Some non-uniform content on the root, so nothing is faster for being blank.
void paintRoot(const QByteArray& display)
{
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    const xcb_window_t root = Platform::X11::rootWindow(c);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, root, 0, nullptr);
    for (std::uint32_t i = 0; i < 64; ++i) {
        const std::uint32_t colour[] = {i * 0x030507u};
        xcb_change_gc(c, gc, XCB_GC_FOREGROUND, colour);
        // The remainders keep the origins inside 3000 x 2000: i = 57 gives x = 3021 % 3000 = 21.
        // Parts that fall outside a smaller root are clipped by the server.
        const xcb_rectangle_t r{static_cast<std::int16_t>(i * 53 % 3000), static_cast<std::int16_t>(i * 37 % 2000), 400,
                                300};
        xcb_poly_fill_rectangle(c, root, gc, 1, &r);
    }
    xcb_free_gc(c, gc);
    // XCB buffers requests, and the server handles those of one connection in order. Waiting for
    // this reply therefore means the painting has been sent and done before the connection closes
    // and the timing starts.
    Platform::X11::Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

// Shared body of the two root grabs. The server, the painting and the grabber's connection are set
// up before the loop, so an iteration times one grab of the full root.
void grabRoot(benchmark::State& state, bool shm)
{
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    PrivateXServer& server = serverFor(w, h, shm);
    if (!server.running()) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    paintRoot(server.display());
    Platform::GrabConnection grabber(server.display());
    // Without this check a grabber that fell back to the other transport would be timed under the
    // wrong name.
    if (grabber.usesSharedMemory() != shm) {
        state.SkipWithError("shared memory not as asked");
        return;
    }
    for (auto _ : state) {
        auto outcome = grabber.grabRoot(QRect(0, 0, w, h));
        benchmark::DoNotOptimize(outcome.image.constBits());
    }
    // Four bytes per pixel, so a 1080p grab counts 1920 * 1080 * 4 = 8,294,400 bytes.
    // BM_MemcpyOfTheSameBytes counts the same way, which makes the two rates comparable.
    state.SetBytesProcessed(state.iterations() * std::int64_t(w) * h * 4);
}

void BM_GrabRootSharedMemory(benchmark::State& state)
{
    grabRoot(state, true);
}
void BM_GrabRootPlainGetImage(benchmark::State& state)
{
    grabRoot(state, false);
}

// The yardstick of the aim: copying as many bytes as the image has.
void BM_MemcpyOfTheSameBytes(benchmark::State& state)
{
    const std::size_t bytes = std::size_t(state.range(0)) * state.range(1) * 4;
    // Both vectors are filled here, so their pages are already in memory and the loop times
    // copying, not first-touch page faults.
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        // Tells the compiler that the copied bytes may be read elsewhere, so it cannot drop the
        // memcpy as having no effect.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes));
}

// Runs a command on the given display and waits for its end. Returns its exit code, or -1 when it
// could not be started or was ended by a signal.
int runCommand(const QByteArray& display, const std::vector<std::string>& argv)
{
    std::vector<std::string> env;
    // The inherited DISPLAY is left out before the new one is added. With two entries the tool
    // could pick the first and grab the user's own screen.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0)
            env.emplace_back(*e);
    env.push_back("DISPLAY=" + display.toStdString());
    // These arrays point into the strings of env and copy, so they are filled after those vectors
    // are complete; a later push_back could move the strings and leave the pointers dangling. Both
    // lists must end with a null pointer.
    std::vector<char*> envp, args;
    for (auto& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> copy = argv;
    for (auto& s : copy)
        args.push_back(s.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The redirections apply to the child alone, so the tool's output does not mix with the
    // benchmark report.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The call looks the program up in PATH and returns the error number itself, with no need to
    // read errno.
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    // Waiting puts the tool's whole run inside the measured time and also reaps the child, so that
    // repeated iterations leave no zombies.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void toolGrab(benchmark::State& state, const char* tool, std::vector<std::string> argv)
{
    const int w = static_cast<int>(state.range(0));
    const int h = static_cast<int>(state.range(1));
    PrivateXServer& server = serverFor(w, h);
    if (!server.running() || QStandardPaths::findExecutable(tool).isEmpty()) {
        state.SkipWithError("tool or Xvfb missing");
        return;
    }
    paintRoot(server.display());
    for (auto _ : state)
        if (runCommand(server.display(), argv) != 0) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("the tool failed");
            break;
        }
}

void BM_MaimRootBmp(benchmark::State& state)
{
    toolGrab(state, "maim", {"maim", "-u", "-f", "bmp", "/dev/null"});
}
void BM_ImportWindowRootPpm(benchmark::State& state)
{
    toolGrab(state, "import", {"import", "-window", "root", "ppm:/dev/null"});
}

// The window list as the picker reads it, with 50 client windows, each with its properties set.
void BM_WindowList50(benchmark::State& state)
{
    PrivateXServer& server = serverFor(1920, 1080);
    if (!server.running()) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    xcb_connection_t* c = xcb_connect(server.display().constData(), nullptr);
    const xcb_window_t root = Platform::X11::rootWindow(c);
    const auto atoms = Platform::WindowListReader::internAtoms(c);
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < 50; ++i) {
        const xcb_window_t w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, i * 20, i * 10, 400, 300, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(c, w);
        // The four values stand for the left, right, top and bottom borders, the top one being the
        // title bar.
        const std::uint32_t extents[] = {2, 2, 24, 2};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atoms.netFrameExtents, XCB_ATOM_CARDINAL, 32, 4, extents);
        const std::uint32_t pid = 1000 + i;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atoms.netWmPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
        // Format 8 counts bytes, and the name is 12 bytes long without its terminating zero. The
        // number must follow any change of the text.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atoms.netWmName, atoms.utf8String, 8, 12, "Janela comum");
        ids.push_back(w);
    }
    // A window manager would normally keep this list. Here the benchmark writes it itself, in
    // creation order, which is also the stacking order from bottom to top. The reader uses the
    // same connection, so its requests are handled after this setup.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atoms.netClientListStacking, XCB_ATOM_WINDOW, 32, ids.size(),
                        ids.data());
    for (auto _ : state) {
        auto list = Platform::WindowListReader::read(c, root, atoms);
        if (list.size() != 50) {
            state.SkipWithError("wrong window count");
            break;
        }
        benchmark::DoNotOptimize(list.data());
    }
    // Leave the server as the other benchmarks expect it.
    for (auto w : ids)
        xcb_destroy_window(c, w);
    // The windows would go with the connection, but a property on the root outlives the client
    // that set it, so it has to be deleted by hand.
    xcb_delete_property(c, root, atoms.netClientListStacking);
    // As in paintRoot, the round trip makes sure the clean-up has been carried out before the
    // connection closes.
    Platform::X11::Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
}

// A stock tool listing the same windows, for scale.
void BM_XwininfoTree50(benchmark::State& state)
{
    PrivateXServer& server = serverFor(1920, 1080);
    if (!server.running() || QStandardPaths::findExecutable("xwininfo").isEmpty()) {
        state.SkipWithError("tool or Xvfb missing");
        return;
    }
    xcb_connection_t* c = xcb_connect(server.display().constData(), nullptr);
    for (int i = 0; i < 50; ++i) {
        const xcb_window_t w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, Platform::X11::rootWindow(c), i * 20, i * 10, 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(c, w);
    }
    // xwininfo connects as a client of its own, so the window requests must leave this
    // connection's buffer before it can see them. The connection stays open through the loop
    // because closing it destroys the windows.
    xcb_flush(c);
    for (auto _ : state)
        runCommand(server.display(), {"xwininfo", "-root", "-tree"});
    xcb_disconnect(c);
}

// Both sizes are set in one place so that the grabs, the memcpy and the stock tools are compared
// on equal pictures.
void sizes(benchmark::internal::Benchmark* b)
{
    b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_GrabRootSharedMemory)->Apply(sizes);
BENCHMARK(BM_GrabRootPlainGetImage)->Apply(sizes);
BENCHMARK(BM_MemcpyOfTheSameBytes)->Apply(sizes);
BENCHMARK(BM_MaimRootBmp)->Apply(sizes);
BENCHMARK(BM_ImportWindowRootPpm)->Apply(sizes);
BENCHMARK(BM_WindowList50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XwininfoTree50)->Unit(benchmark::kMicrosecond);
