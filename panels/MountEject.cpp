/*
 * Ejects the medium behind a mount point through GIO and shows the outcome on the console. run()
 * puts up an "Ejecting..." window and calls ejectApart, which runs the current ejector on a
 * detached call that Esc or Break can abandon. The ejector is ejectWithGio unless setEjector
 * replaced it. ejectWithGio waits for GIO's asynchronous eject on a main context of its own, and
 * ejectFinished records the result in an EjectState. A kFailed result is then shown by showError
 * in an error dialog.
 */
#include "panels/MountEject.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/Win.h"
#include "dialogs/Dialog.h"
#include "dialogs/MessageBox.h"
#include "foundation/FileNameCodec.h"
#include "panels/DetachedCall.h"

#include <algorithm>
#include <gio/gio.h>
#include <memory>
#include <vector>

namespace {

// Copied by ejectApart before each eject, so a later setEjector call does not change a call
// already running.
MountEject::Ejector s_ejector = MountEject::ejectWithGio;

struct EjectState {
    bool done = false;
    Westring message;
};

// An empty error text is replaced by "Unknown error", because ejectWithGio reads an empty message
// as success.
void ejectFinished(GObject* source, GAsyncResult* result, gpointer data) {
    auto* state = static_cast<EjectState*>(data);
    GError* error = nullptr;
    if (!g_mount_eject_with_operation_finish(G_MOUNT(source), result, &error)) {
        state->message = Westring::fromUtf8(error ? error->message : "");
        if (state->message.empty()) state->message = L"Unknown error";
        if (error) g_error_free(error);
    }
    state->done = true;
}

} // namespace

void MountEject::setEjector(Ejector ejector) {
    s_ejector = ejector ? ejector : ejectWithGio;
}

MountEject::Result MountEject::ejectWithGio(const Westring& mountPoint, Westring& message) {
    GFile* file = g_file_new_for_path(FileNameCodec::toBytes(mountPoint).c_str());
    GMount* mount = g_file_find_enclosing_mount(file, nullptr, nullptr);
    g_object_unref(file);
    if (!mount) return kNoMount;
    // The new context is pushed as this thread's default so GIO dispatches ejectFinished on it,
    // and the loop below can drive it to completion.
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    EjectState state;
    g_mount_eject_with_operation(mount, G_MOUNT_UNMOUNT_NONE, nullptr, nullptr, ejectFinished,
                                 &state);
    // Blocks until ejectFinished sets done, which is only after GIO reports success or failure.
    while (!state.done)
        g_main_context_iteration(context, TRUE);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    g_object_unref(mount);
    message = state.message;
    return message.empty() ? kEjected : kFailed;
}

// GIO looks the mount point up and unmounts it, which on a file system whose
// server went away may never end: it runs apart, and Esc or Break leaves it
// behind as if there were nothing to eject.
MountEject::Result MountEject::ejectApart(const Westring& mountPoint, Westring& message) {
    // The message lives in shared ownership, so an abandoned call that finishes later still writes
    // into a live string.
    auto said = std::make_shared<Westring>();
    Ejector ejector = s_ejector;
    breakFlag.store(BreakArmed);
    // Esc or Break stops the wait and makes the call yield kNoMount, so giving up looks the same
    // as there being nothing to eject.
    const int result = DetachedCall::run(
        [ejector, mountPoint, said] { return int(ejector(mountPoint, *said)); },
        [] { return breakFlag.load() == BreakRequested || escapePressed(); }, int(kNoMount));
    breakFlag.store(BreakOff);
    // The message is copied only on kFailed; after an abandoned call it stays empty.
    if (result == kFailed) message = *said;
    return Result(result);
}

MountEject::Result MountEject::run(const Westring& mountPoint) {
    Westring message;
    Result result;
    {
        // The window is scoped so it closes before any error dialog opens.
        Win window(-1, -2, 15, 5, colours[ccMessages], colours[ccMessages]);
        window.writeCentred(1, Westring(L"Ejecting..."));
        result = ejectApart(mountPoint, message);
    }
    if (result == kFailed) showError(message);
    return result;
}

void MountEject::showError(const Westring& message) {
    CConsole& console = *CConsole::current();
    // messageLines fits the text to the console width and at most rows − 8 lines; the box is at
    // least 20 columns wide, and otherwise as wide as the longest line plus 4.
    std::vector<Westring> lines = messageLines(message, console.columns(), console.rows() - 8);
    int width = 20;
    for (const Westring& line : lines)
        width = std::max(width, line.length() + 4);
    Dialog box(-1, -3, width, int(lines.size()) + 4, colours[ccErrors]);
    box.writeCentred(-1, Westring(L" Error ejecting "));
    for (size_t i = 0; i < lines.size(); ++i)
        box.writeCentred(int(i), lines[i]);
    static const Dialog::Button ok[] = {{13, "_OK"}, {0, nullptr}};
    box.addButtons(-1, -1, 1, ok);
    box.run();
}
