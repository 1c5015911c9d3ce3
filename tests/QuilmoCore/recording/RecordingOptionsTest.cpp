/*
 * Pins down how recording choices are stored as JSON, loaded back and corrected against the
 * displays, windows and microphones that exist. Loading and validation are separate steps: loading
 * takes a well-formed blob as it stands or gives the whole defaults, while validation replaces
 * single values that no longer fit. A countdown of 7 shows the split, since it loads as 7 and only
 * validation turns it into 0. The smaller audio options go through the same checks, with their own
 * defaults and a test of whether there is anything to record.
 */
#include "recording/RecordingOptions.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace QuilmoCore;

namespace {

// Arguments follow the member order of the aggregate. The three booleans sit side by side, so a
// swapped pair compiles; the first two load rows give clicks and cursor opposite values, which
// would show it.
RecordingOptions recording(RecordingTarget target, std::optional<QString> mic, bool systemAudio, bool clicks,
                           bool cursor, qint64 countdown)
{
    return RecordingOptions{target, std::move(mic), systemAudio, clicks, cursor, countdown};
}

// Gives an empty object when the bytes don't parse or hold something other than an object, so a
// bad write shows up as missing keys in the caller's comparison and not as a crash.
QJsonObject parsed(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// One row of the load table. The name becomes part of the test's name through `testName`, so it
// has to stay unique once punctuation and spaces turn into underscores.
struct LoadCase {
    const char* name;
    const char* json;
    RecordingOptions expected;
};

// Must stay above the load table: both are initialized in order of definition, and the table's
// rows copy this value.
const RecordingOptions defaults;

// The rejected rows that are JSON objects each keep at least one valid value that differs from the
// defaults, such as the area target or system audio off, so a loader that kept the good fields
// would fail here. Identifiers are tested at the edge of 32 bits: 4294967295 loads, 4294967296
// doesn't. Numbers count by value, so 3.0 is a whole countdown while 2.5 is refused.
const LoadCase recordingLoadCases[] = {
    {"every field",
     R"({"target":{"display":{"_0":5}},"microphoneID":"alsa_input.usb","systemAudio":false,"showClicks":false,)"
     R"("showCursor":true,"countdown":10})",
     recording(Target::Display{5}, QStringLiteral("alsa_input.usb"), false, false, true, 10)},
    {"main display",
     R"({"target":{"mainDisplay":{}},"systemAudio":true,"showClicks":true,"showCursor":false,"countdown":3})",
     recording(Target::MainDisplay{}, {}, true, true, false, 3)},
    {"window",
     R"({"target":{"window":{"_0":4021}},"systemAudio":true,"showClicks":true,"showCursor":true,"countdown":0})",
     recording(Target::Window{4021}, {}, true, true, true, 0)},
    {"area", R"({"target":{"area":{}},"systemAudio":false,"showClicks":true,"showCursor":true,"countdown":5})",
     recording(Target::Area{}, {}, false, true, true, 5)},
    {"largest display identifier",
     R"({"target":{"display":{"_0":4294967295}},"systemAudio":true,"showClicks":true,"showCursor":true,"countdown":0})",
     recording(Target::Display{4294967295u}, {}, true, true, true, 0)},
    {"a countdown of 7 loads as stored",
     R"({"target":{"area":{}},"systemAudio":true,"showClicks":true,"showCursor":true,"countdown":7})",
     recording(Target::Area{}, {}, true, true, true, 7)},
    {"a whole number written with a fraction",
     R"({"target":{"display":{"_0":2.0}},"systemAudio":true,"showClicks":true,"showCursor":true,"countdown":3.0})",
     recording(Target::Display{2}, {}, true, true, true, 3)},
    {"null microphone means none",
     R"({"target":{"area":{}},"microphoneID":null,"systemAudio":true,"showClicks":true,"showCursor":true,"countdown":0})",
     recording(Target::Area{}, {}, true, true, true, 0)},
    {"unknown keys are ignored, inside the target too",
     R"({"target":{"area":{},"other":1},"extra":[1,2],"systemAudio":false,"showClicks":true,"showCursor":true,)"
     R"("countdown":0})",
     recording(Target::Area{}, {}, false, true, true, 0)},
    {"extra keys inside the payload are ignored",
     R"({"target":{"window":{"_0":8,"_1":"x"}},"systemAudio":true,"showClicks":true,"showCursor":true,"countdown":0})",
     recording(Target::Window{8}, {}, true, true, true, 0)},
    // Broken inputs load as the whole defaults, never as a field-by-field merge.
    {"not JSON", "{target: mainDisplay", defaults},
    {"empty data", "", defaults},
    {"a JSON array", "[1,2,3]", defaults},
    {"missing showCursor", R"({"target":{"area":{}},"systemAudio":false,"showClicks":false,"countdown":3})", defaults},
    {"missing target", R"({"systemAudio":false,"showClicks":false,"showCursor":false,"countdown":3})", defaults},
    {"missing countdown", R"({"target":{"area":{}},"systemAudio":false,"showClicks":false,"showCursor":false})",
     defaults},
    {"boolean as a number",
     R"({"target":{"area":{}},"systemAudio":1,"showClicks":true,"showCursor":true,"countdown":0})", defaults},
    {"boolean as a string",
     R"({"target":{"area":{}},"systemAudio":"true","showClicks":true,"showCursor":true,"countdown":0})", defaults},
    {"countdown as a string",
     R"({"target":{"area":{}},"systemAudio":true,"showClicks":true,"showCursor":true,"countdown":"3"})", defaults},
    {"fractional countdown",
     R"({"target":{"area":{}},"systemAudio":true,"showClicks":true,"showCursor":true,"countdown":2.5})", defaults},
    {"countdown beyond 64 bits",
     R"({"target":{"area":{}},"systemAudio":true,"showClicks":true,"showCursor":true,"countdown":1e30})", defaults},
    {"microphone as a number",
     R"({"target":{"area":{}},"microphoneID":12,"systemAudio":true,"showClicks":true,"showCursor":true,"countdown":0})",
     defaults},
    {"two case keys",
     R"({"target":{"display":{"_0":5},"area":{}},"systemAudio":false,"showClicks":true,"showCursor":true,"countdown":0})",
     defaults},
    {"no case key", R"({"target":{"other":{}},"systemAudio":false,"showClicks":true,"showCursor":true,"countdown":0})",
     defaults},
    {"target not an object",
     R"({"target":"area","systemAudio":false,"showClicks":true,"showCursor":true,"countdown":0})", defaults},
    {"payload not an object",
     R"({"target":{"area":true},"systemAudio":false,"showClicks":true,"showCursor":true,"countdown":0})", defaults},
    {"display without its identifier",
     R"({"target":{"display":{}},"systemAudio":false,"showClicks":true,"showCursor":true,"countdown":0})", defaults},
    {"negative display identifier",
     R"({"target":{"display":{"_0":-1}},"systemAudio":false,"showClicks":true,"showCursor":true,"countdown":0})",
     defaults},
    {"display identifier beyond 32 bits",
     R"({"target":{"display":{"_0":4294967296}},"systemAudio":false,"showClicks":true,"showCursor":true,)"
     R"("countdown":0})",
     defaults},
    {"window identifier as a string",
     R"({"target":{"window":{"_0":"12"}},"systemAudio":false,"showClicks":true,"showCursor":true,"countdown":0})",
     defaults},
};

class LoadRecordingOptions : public ::testing::TestWithParam<LoadCase> {};

// Turns a readable case name into one GoogleTest accepts, since parameterized names may hold only
// letters, digits and underscores: "not JSON" becomes "not_JSON".
std::string testName(const char* text)
{
    std::string name;
    for (const char* p = text; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

} // namespace

TEST_P(LoadRecordingOptions, LoadsWhatWasStoredOrTheDefaults)
{
    const LoadCase& c = GetParam();
    EXPECT_EQ(RecordingOptions::fromStored(QVariant(QByteArray(c.json))), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Json, LoadRecordingOptions, ::testing::ValuesIn(recordingLoadCases),
                         [](const auto& tested) { return testName(tested.param.name); });

TEST(RecordingOptions, DefaultsAreMainDisplayWithSoundClicksAndCursorAndNoCountdown)
{
    EXPECT_EQ(defaults.target, RecordingTarget{Target::MainDisplay{}});
    EXPECT_FALSE(defaults.microphoneID);
    EXPECT_TRUE(defaults.systemAudio);
    EXPECT_TRUE(defaults.showClicks);
    EXPECT_TRUE(defaults.showCursor);
    EXPECT_EQ(defaults.countdown, 0);
    EXPECT_EQ(
        (std::vector<qint64>(RecordingOptions::countdownChoices.begin(), RecordingOptions::countdownChoices.end())),
        (std::vector<qint64>{0, 3, 5, 10}));
}

TEST(RecordingOptions, NothingStoredOrNotAByteBlobLoadsTheDefaults)
{
    // Differs from the defaults in target, system audio, clicks, cursor and countdown, so loading
    // it can't be mistaken for falling back. The type of the variant has to be checked, not just
    // converted: Qt can turn a string variant into its UTF-8 bytes, and those would parse as valid
    // options.
    const RecordingOptions stored = recording(Target::Area{}, {}, false, false, false, 5);
    EXPECT_EQ(RecordingOptions::fromStored(QVariant()), defaults);
    // The same JSON as text, not data, is not ours.
    EXPECT_EQ(RecordingOptions::fromStored(QVariant(QString::fromUtf8(stored.toJson()))), defaults);
    EXPECT_EQ(RecordingOptions::fromStored(QVariant(42)), defaults);
    EXPECT_EQ(RecordingOptions::fromStored(QVariant(stored.toJson())), stored);
}

TEST(RecordingOptions, WritesTheFourTargetsInTheirTaggedForm)
{
    struct Case {
        RecordingTarget target;
        const char* json;
    };
    // The case name is the only key of the target object, and an identifier goes inside it under
    // `_0`; the two cases without one write an empty object. The largest 32-bit value checks that
    // an identifier isn't squeezed through a signed 32-bit integer on the way.
    for (const Case& c :
         {Case{Target::MainDisplay{}, R"({"mainDisplay":{}})"}, Case{Target::Display{1}, R"({"display":{"_0":1}})"},
          Case{Target::Window{4021}, R"({"window":{"_0":4021}})"}, Case{Target::Area{}, R"({"area":{}})"},
          Case{Target::Display{4294967295u}, R"({"display":{"_0":4294967295}})"}}) {
        SCOPED_TRACE(c.json);
        RecordingOptions o;
        o.target = c.target;
        const QJsonObject written = parsed(o.toJson());
        EXPECT_EQ(written.value("target").toObject(), QJsonDocument::fromJson(c.json).object());
        EXPECT_EQ(RecordingOptions::fromJson(o.toJson()), o);
    }
}

TEST(RecordingOptions, WritesEveryFieldCompactlyAndTheMicrophoneOnlyWhenSet)
{
    RecordingOptions o = recording(Target::Window{7}, {}, false, true, false, 5);
    const QByteArray json = o.toJson();
    // A search for spaces works only because no microphone is set yet: with fixed keys, numbers
    // and booleans, any space would come from indented output. The name used below contains spaces
    // of its own.
    EXPECT_FALSE(json.contains(' '));
    EXPECT_FALSE(json.contains('\n'));
    const QJsonObject written = parsed(json);
    // `keys()` returns sorted names, so this list is alphabetical and says nothing about the order
    // in the bytes. The missing `microphoneID` also shows that an unset one is left out, not
    // written as null.
    EXPECT_EQ(written.keys(), (QStringList{"countdown", "showClicks", "showCursor", "systemAudio", "target"}));
    EXPECT_EQ(written.value("systemAudio"), QJsonValue(false));
    EXPECT_EQ(written.value("showClicks"), QJsonValue(true));
    EXPECT_EQ(written.value("showCursor"), QJsonValue(false));
    EXPECT_EQ(written.value("countdown"), QJsonValue(5));

    // Curly quotes and accented letters take more than one byte in UTF-8, so this catches an
    // encoding lost on the way out or back.
    o.microphoneID = QStringLiteral("Microfone “USB” ção");
    const QJsonObject withMic = parsed(o.toJson());
    EXPECT_EQ(withMic.value("microphoneID").toString(), *o.microphoneID);
    EXPECT_EQ(RecordingOptions::fromStored(QVariant(o.toJson())), o);
}

TEST(RecordingOptions, ValidationCorrectsEachFieldAgainstWhatExists)
{
    // Display 5 exists but window 5 doesn't, so a lookup in the wrong set would let `Window{5}`
    // through.
    const QSet<std::uint32_t> displays{1, 5};
    const QSet<std::uint32_t> windows{4021};
    const QSet<QString> mics{"mic-a"};
    struct Case {
        const char* name;
        RecordingOptions in;
        RecordingOptions out;
    };
    // Each correction leaves the other fields alone: a lost display or window becomes the main
    // display, a lost microphone becomes none, and a countdown outside 0, 3, 5 and 10 becomes 0
    // instead of the nearest choice, so 7 gives 0 and not 5. The area target carries no identifier
    // to look up and passes.
    const Case cases[] = {
        {"known display stays", recording(Target::Display{5}, {}, true, true, true, 0),
         recording(Target::Display{5}, {}, true, true, true, 0)},
        {"unknown display falls back", recording(Target::Display{6}, {}, true, true, true, 0),
         recording(Target::MainDisplay{}, {}, true, true, true, 0)},
        {"known window stays", recording(Target::Window{4021}, {}, true, true, true, 0),
         recording(Target::Window{4021}, {}, true, true, true, 0)},
        {"closed window falls back", recording(Target::Window{4022}, {}, true, true, true, 0),
         recording(Target::MainDisplay{}, {}, true, true, true, 0)},
        {"a window number is not a display", recording(Target::Window{5}, {}, true, true, true, 0),
         recording(Target::MainDisplay{}, {}, true, true, true, 0)},
        {"area survives", recording(Target::Area{}, {}, false, false, false, 3),
         recording(Target::Area{}, {}, false, false, false, 3)},
        {"known microphone stays", recording(Target::Area{}, QStringLiteral("mic-a"), true, true, true, 10),
         recording(Target::Area{}, QStringLiteral("mic-a"), true, true, true, 10)},
        {"gone microphone is dropped", recording(Target::Area{}, QStringLiteral("mic-b"), true, true, true, 5),
         recording(Target::Area{}, {}, true, true, true, 5)},
        {"countdown of 7 becomes 0", recording(Target::MainDisplay{}, {}, true, false, true, 7),
         recording(Target::MainDisplay{}, {}, true, false, true, 0)},
        {"negative countdown becomes 0", recording(Target::MainDisplay{}, {}, true, true, true, -3),
         recording(Target::MainDisplay{}, {}, true, true, true, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.in.validated(displays, windows, mics), c.out);
    }
}

TEST(AudioOptions, LoadsSavesAndFallsBackToItsOwnDefaults)
{
    const AudioOptions fresh;
    EXPECT_FALSE(fresh.microphoneID);
    EXPECT_FALSE(fresh.systemAudio);
    EXPECT_EQ(fresh.countdown, 0);

    struct Case {
        const char* name;
        const char* json;
        AudioOptions expected;
    };
    // The rows initialize members in the order microphone, system audio, countdown. A stored
    // `target` counts as an unknown key here, and a rejected blob loses its good values too: a
    // microphone "m" beside a missing countdown isn't kept.
    const Case cases[] = {
        {"every field", R"({"microphoneID":"m","systemAudio":true,"countdown":3})", {QStringLiteral("m"), true, 3}},
        {"no microphone", R"({"systemAudio":true,"countdown":10})", {{}, true, 10}},
        {"null microphone", R"({"microphoneID":null,"systemAudio":false,"countdown":0})", {{}, false, 0}},
        {"unknown keys", R"({"systemAudio":true,"countdown":0,"target":{"area":{}}})", {{}, true, 0}},
        {"countdown of 7 as stored", R"({"systemAudio":false,"countdown":7})", {{}, false, 7}},
        {"not JSON", "nope", fresh},
        {"missing systemAudio", R"({"microphoneID":"m","countdown":3})", fresh},
        {"missing countdown", R"({"microphoneID":"m","systemAudio":true})", fresh},
        {"wrong type", R"({"systemAudio":"yes","countdown":3})", fresh},
        {"microphone as an object", R"({"microphoneID":{},"systemAudio":true,"countdown":3})", fresh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AudioOptions::fromStored(QVariant(QByteArray(c.json))), c.expected);
    }
    EXPECT_EQ(AudioOptions::fromStored(QVariant()), fresh);

    const AudioOptions withMic{QStringLiteral("m"), false, 5};
    EXPECT_EQ(parsed(withMic.toJson()).keys(), (QStringList{"countdown", "microphoneID", "systemAudio"}));
    EXPECT_EQ(AudioOptions::fromStored(QVariant(withMic.toJson())), withMic);
    EXPECT_EQ(parsed(fresh.toJson()).keys(), (QStringList{"countdown", "systemAudio"}));
}

TEST(AudioOptions, ValidationAndCanRecord)
{
    const QSet<QString> mics{"m"};
    EXPECT_EQ((AudioOptions{QStringLiteral("m"), false, 10}.validated(mics)),
              (AudioOptions{QStringLiteral("m"), false, 10}));
    // Two corrections in one call: the unknown microphone goes and 7 becomes 0, while system audio
    // keeps its value.
    EXPECT_EQ((AudioOptions{QStringLiteral("x"), true, 7}.validated(mics)), (AudioOptions{{}, true, 0}));

    // At least one sound source is needed. Validation can drop the microphone, so options that
    // could record before it may have no source left afterwards.
    EXPECT_FALSE((AudioOptions{{}, false, 0}.canRecord()));
    EXPECT_TRUE((AudioOptions{QStringLiteral("m"), false, 0}.canRecord()));
    EXPECT_TRUE((AudioOptions{{}, true, 0}.canRecord()));
}
