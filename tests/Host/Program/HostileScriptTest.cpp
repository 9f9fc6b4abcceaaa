// Scripts a careless or hostile user gives orvella-host, each played by the program in a child
// process of its own: every one ends with a message that says what was wrong and a non-zero exit,
// or with the step refused, well before a hang would be assumed, without a sanitizer report, and in bounded memory (the
// child's peak resident size is measured; outside sanitizer builds its address space is limited too).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define ORVELLA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature, while GCC defines __SANITIZE_ADDRESS__. The test sits in an
// #if of its own because a preprocessor without __has_feature could not parse the call, even
// behind a defined() in the same condition.
#define ORVELLA_ADDRESS_SANITIZER 1
#endif
#endif

namespace
{

#ifdef ORVELLA_ADDRESS_SANITIZER
// The sanitizer reserves terabytes of address space for its shadow, so the space cannot be limited,
// and it ends the program on a failed allocation rather than throwing.
constexpr bool kCanLimitAddressSpace = false;
#else
constexpr bool kCanLimitAddressSpace = true;
#endif

// Enough for the program and its libraries, too little for one 1 GB plane.
constexpr rlim_t kAddressSpace = rlim_t{768} << 20;
// 512 MiB in the kilobytes that Linux reports for ru_maxrss. It is below the 768 MiB of address
// space, so it also bounds runs that never hit that limit, and it is the only memory bound in a
// sanitizer build.
constexpr long kMostResidentKilobytes = 512 * 1024;
// A hang is what the bound catches: a sanitizer build on a loaded machine takes several times an
// optimised one's seconds, and the growth of time with input size is the benchmarks' to measure.
constexpr auto kLongest = std::chrono::seconds(60);

// The outcome of one child. The defaults describe a run that never started, so a test that gets
// them back fails on `finished` and on the exit code.
struct Played
{
    bool finished = false; // false: killed when it took too long
    // Stays -1 when a signal ended the child. 126 means the child could not set up its output
    // files or its limit, 127 that the program could not be executed; no case awaits either.
    int exitCode = -1;
    int signal = 0;
    long residentKilobytes = 0;
    double seconds = 0.0;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as empty, so a child that failed before creating its output
// shows up as a missing message.
std::string ReadAll(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Plays the script with orvella-host in a child process, its output folder `output`.
Played Play(QTemporaryDir const& folder, std::string const& script, QString const& output)
{
    QDir const dir(folder.path());
    {
        // The block closes the file, which flushes it, before the child can read it.
        QFile file(dir.filePath("script.json"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.data(), static_cast<qint64>(script.size()));
    }
    // Every string the child needs is built before the fork, since allocating memory afterwards is
    // not allowed there. They are named variables because argv keeps pointers into them until
    // execv.
    std::string const program = ORVELLA_HOST_PROGRAM;
    std::string const scriptPath = dir.filePath("script.json").toStdString();
    std::string const outputPath = output.toStdString();
    std::string const settingsPath = dir.filePath("settings").toStdString();
    std::string const outFile = dir.filePath("stdout.txt").toStdString();
    std::string const errFile = dir.filePath("stderr.txt").toStdString();
    // execv wants pointers to non-const char but does not write through them, hence the casts. The
    // closing nullptr ends the list.
    std::vector<char*> argv = {const_cast<char*>(program.c_str()),    const_cast<char*>("run"),
                               const_cast<char*>(scriptPath.c_str()), const_cast<char*>("--output"),
                               const_cast<char*>(outputPath.c_str()), const_cast<char*>("--settings"),
                               const_cast<char*>(settingsPath.c_str()), nullptr};

    auto const start = std::chrono::steady_clock::now();
    pid_t const child = ::fork();
    if (child == 0)
    {
        // Only calls that are safe between fork and exec.
        int const out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int const err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(126);
        if (kCanLimitAddressSpace)
        {
            // Set in the child, so the test process keeps its own address space; the limit
            // survives execv. The hard limit is lowered with the soft one, so the program cannot
            // raise it again.
            rlimit const limit{kAddressSpace, kAddressSpace};
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                ::_exit(126);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    // Only the parent gets here: the child has left through execv or _exit.
    Played run;
    if (child < 0)
    {
        ADD_FAILURE() << "fork failed";
        return run;
    }
    int status = 0;
    rusage usage{};
    run.finished = true;
    // With WNOHANG, wait4 gives 0 while the child runs, so the loop can watch the clock. Once the
    // child has ended, the same call reaps it and fills in both its status and its own resource
    // usage, not that of earlier children.
    while (::wait4(child, &status, WNOHANG, &usage) == 0)
    {
        if (std::chrono::steady_clock::now() - start > kLongest)
        {
            // After the kill a blocking wait reaps the child, so no zombie stays behind and status
            // and usage are filled in here too: the run then reports signal 9 and exit code -1.
            run.finished = false;
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // WEXITSTATUS has a meaning only after a normal exit and WTERMSIG only after a signal, so each
    // is guarded and the other field keeps its neutral value.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.residentKilobytes = usage.ru_maxrss;
    // Read only after the child was reaped, when its output is complete.
    run.out = ReadAll(QString::fromStdString(outFile));
    run.err = ReadAll(QString::fromStdString(errFile));
    return run;
}

// A new RGB document of 40 x 20 pixels at the given depth, with a layer filled black over it.
std::string WithDocument(std::string const& steps, int depth = 8)
{
    // `steps` is one or more JSON objects separated by commas, without brackets. Three steps come
    // before them, so the first one given is step 4 in the program's messages and the second is
    // step 5; adding a step here would shift the numbers the cases await.
    return R"([{"event": "Mk  ", "descriptor": {"Nw  ": {"Objc": ["Dcmn", {"Wdth": {"UntF": ["#Pxl", 40]}, "Hght": {"UntF": ["#Pxl", 20]}, "Dpth": )"
         + std::to_string(depth) + R"(}]}}},
        {"event": "Mk  ", "descriptor": {"null": {"obj ": [{"Clss": "Lyr "}]}}},
        {"event": "Fl  ", "descriptor": {"Usng": {"enum": ["FlCn", "FrgC"]}}},
        )" + steps + "]";
}

std::string Transform(std::string const& fields)
{
    // `fields` goes in as bare JSON members after a comma, so it must not be empty.
    return R"({"event": "Trnf", "descriptor": {"null": {"obj ": [{"Enmr": ["Lyr ", "Ordn", "Trgt"]}]}, )" + fields + "}}";
}

std::string Move(std::string const& dx)
{
    // `dx` is inserted unquoted, so "2e9" reaches the program as a JSON number written just that
    // way.
    return R"({"event": "move", "descriptor": {"null": {"obj ": [{"Enmr": ["Lyr ", "Ordn", "Trgt"]}]}, "T   ": {"Objc": ["Ofst", {"Hrzn": {"UntF": ["#Pxl", )"
         + dx + R"(]}, "Vrtc": {"UntF": ["#Pxl", 0]}}]}}})";
}

std::string Rectangle(std::string const& left, std::string const& top, std::string const& right, std::string const& bottom)
{
    // Gives only the rectangle's value, not a step; callers place it under a key of their own
    // descriptor.
    return R"({"Objc": ["Rctn", {"Left": {"UntF": ["#Pxl", )" + left + R"(]}, "Top ": {"UntF": ["#Pxl", )" + top
         + R"(]}, "Rght": {"UntF": ["#Pxl", )" + right + R"(]}, "Btom": {"UntF": ["#Pxl", )" + bottom + "]}}]}";
}

// A descriptor of that many keys that no event reads.
std::string ManyKeys(int count)
{
    // A count of 2 gives "k0": 0, "k1": 1, with the separator written before each key but the
    // first. The step awaits -25920, so the refusal counts as success and the script ends with 0.
    std::string keys;
    for (int key = 0; key < count; ++key)
        keys += (key > 0 ? ", \"k" : "\"k") + std::to_string(key) + "\": " + std::to_string(key);
    return R"({"event": "Zzzz", "expect": -25920, "descriptor": {)" + keys + "}}";
}

struct Case
{
    // Serves as the words in failure messages and as the source of the test's name.
    char const* what;
    std::string script;
    int exitCode;
    // Looked for as a substring, so a case may give just the part that matters.
    std::string message; // in what the program printed, standard error or output
    bool needsLimitedSpace = false;
};

// Test names show the case's words rather than its bytes.
void PrintTo(Case const& c, std::ostream* out)
{
    *out << c.what;
}

// A script with a malformed field or an unawaited refusal ends with 1 and names the step, "4.1"
// being the first step inside a History step that is itself the fourth. A refusal the script
// awaits with "expect" ends with 0.
std::vector<Case> Cases()
{
    // Shared by the rows whose geometry is too large. A single move of 2e9 pixels is refused at
    // step 4, while a move of 1e9 passes and the second, which would bring the layer to 2e9, is
    // refused at step 5.
    std::string const refused = "the editor answered -25923";
    // In the last two rows one 32-bit plane of 16384 x 16384 pixels takes 16384 * 16384 * 4 bytes,
    // or 1 GiB, more than the 768 MiB the child may map. The awaited row then flips the canvas,
    // and its message shows the document still at 40 x 20 pixels with no History state for the
    // failed resize.
    return {
        {"a save to a number", R"([{"save": 5}])", 1, R"(step 1: "save" must be a file path (a text that is not empty), not 5)"},
        {"a save to null", R"([{"save": null}])", 1, R"(step 1: "save" must be a file path (a text that is not empty), not null)"},
        {"a save to an empty path", WithDocument(R"({"save": ""})"), 1, R"(step 4: "save" must be a file path (a text that is not empty), not "")"},
        {"a save as a number", WithDocument(R"({"save": "${output}/a.tif", "as": 5})"), 1, R"(step 4: "as" must be a text, not 5)"},
        {"a save as a format it does not write", WithDocument(R"({"save": "${output}/a.gif", "as": "GIF"})"), 1,
         R"(step 4: "as" must be TIFF, PNG or JPEG, not GIF)"},
        {"a save with lzw as text", WithDocument(R"({"save": "${output}/a.tif", "lzw": "yes"})"), 1, R"(step 4: "lzw" must be true or false, not "yes")"},
        {"an awaited code as text", R"([{"event": "Crop", "expect": "x"}])", 1, R"(step 1: "expect" must be a whole number (an editor code), not "x")"},
        {"an awaited code of 1.5", R"([{"event": "Crop", "expect": 1.5}])", 1, R"(step 1: "expect" must be a whole number (an editor code), not 1.5)"},
        {"a descriptor as a number", R"([{"event": "Crop", "descriptor": 5}])", 1, R"(step 1: "descriptor" must be a JSON object, not 5)"},
        {"an event as a number", R"([{"event": 5}])", 1, R"(step 1: "event" must be a text, not 5)"},
        {"an open of a number", R"([{"open": 5}])", 1, R"(step 1: "open" must be a file path (a text that is not empty), not 5)"},
        {"an open and an event in one step", R"([{"event": "Crop", "open": "a.tif"}])", 1, R"(step 1: an event step has no field "open")"},
        {"a misspelt field", R"([{"event": "Crop", "expcet": -25920}])", 1, R"(step 1: an event step has no field "expcet")"},
        {"a copy without a target", R"([{"copy": "a.jpg"}])", 1, R"(step 1: a copy step needs "to")"},
        {"a History step without steps", R"([{"suspend": "Work"}])", 1, R"(step 1: a History step needs "steps")"},
        {"a wrong field inside a History step", WithDocument(R"({"suspend": "Work", "steps": [{"open": []}]})"), 1,
         R"(step 4.1: "open" must be a file path (a text that is not empty), not [])"},
        {"a save to an empty alias", WithDocument(R"({"event": "save", "descriptor": {"In  ": {"alis": ""}}})"), 1,
         R"(step 4: "descriptor" of 'save': key "In  ": the value of type "alis" is not written as it should be)"},
        {"an integer value of 1.5", R"([{"event": "Crop", "descriptor": {"Wdth": {"long": 1.5}}}])", 1,
         R"(step 1: "descriptor" of 'Crop': key "Wdth": the value of type "long")"},
        {"a crop from -2e9 to 2e9 pixels", WithDocument(R"({"event": "Crop", "descriptor": {"T   ": )" + Rectangle("-2e9", "-2e9", "2e9", "2e9") + "}}"), 1,
         "step 4: " + refused},
        {"two layer moves of 2e9 pixels", WithDocument(Move("2e9") + ", " + Move("2e9")), 1, "step 4: " + refused},
        {"two layer moves of 1e9 pixels", WithDocument(Move("1e9") + ", " + Move("1e9")), 1, "step 5: " + refused},
        {"a layer transform of 1e6 %", WithDocument(Transform(R"("Wdth": {"UntF": ["#Prc", 1e6]}, "Hght": {"UntF": ["#Prc", 1e6]})")), 1, "step 4: " + refused},
        {"a layer transform of 1e308 %", WithDocument(Transform(R"("Wdth": {"UntF": ["#Prc", 1e308]}, "Hght": {"UntF": ["#Prc", 1e308]})")), 1,
         "step 4: " + refused},
        {"a selection of plus or minus 1e300 pixels",
         WithDocument(R"({"event": "setd", "descriptor": {"null": {"obj ": [{"prop": ["Chnl", "fsel"]}]}, "T   ": )"
                      + Rectangle("-1e300", "-1e300", "1e300", "1e300") + R"(}, "expect": -25923})"),
         0, "refused as awaited: -25923"},
        {"a descriptor of 50,000 keys", WithDocument(ManyKeys(50000)), 0, "refused as awaited: -25920"},
        {"an image too large for the memory left, awaited",
         WithDocument(R"({"event": "ImgS", "descriptor": {"Wdth": {"UntF": ["#Pxl", 16384]}, "Hght": {"UntF": ["#Pxl", 16384]}}, "expect": -108},
                         {"event": "Flip", "descriptor": {"Axis": {"enum": ["Ornt", "Hrzn"]}}})",
                      32),
         0, "document 101 \"Untitled-1\": 40 x 20 pixels, 72 ppi, RGB 32-bit\n  History: 1 snapshot \"Untitled-1\" #1; 2 \"New\" #2; 3 \"New Layer\" #3; 4 \"Fill\" #4; 5 \"Flip Canvas Horizontal\"",
         true},
        {"an image too large for the memory left",
         WithDocument(R"({"event": "ImgS", "descriptor": {"Wdth": {"UntF": ["#Pxl", 16384]}, "Hght": {"UntF": ["#Pxl", 16384]}}})", 32), 1,
         "step 4: the editor answered -108 (out of memory)", true},
    };
}

class HostileScriptTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(HostileScriptTest, EndsQuicklyWithAClearMessage)
{
    Case const& c = GetParam();
    // Without the limit the large allocation could succeed, and the awaited -108 would not come.
    if (c.needsLimitedSpace && !kCanLimitAddressSpace)
        GTEST_SKIP() << c.what << ": the address space of a sanitizer build cannot be limited; the optimised build runs it";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Not created here. Listing a folder that does not exist gives nothing, so the check for saved
    // files below holds whether or not the program made it.
    QString const output = QDir(folder.path()).filePath("output");
    Played const run = Play(folder, c.script, output);
    std::string const printed = run.out + run.err;
    EXPECT_TRUE(run.finished) << c.what << ": still running after " << run.seconds << " s";
    EXPECT_EQ(run.signal, 0) << c.what << "\n" << run.err;
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.err;
    // Standard output is cut to 4000 characters to keep a failure readable.
    EXPECT_NE(printed.find(c.message), std::string::npos) << c.what << "\n" << run.err << "\n" << run.out.substr(0, 4000);
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << c.what << "\n" << run.err;
    // The undefined-behaviour sanitizer reports with these words and by default lets the program
    // go on, so the exit code alone would not show it.
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << c.what << "\n" << run.err;
    EXPECT_LT(run.residentKilobytes, kMostResidentKilobytes) << c.what;

    // Nothing was saved beside the script, and a refused save wrote nothing.
    QStringList const beside = QDir(folder.path()).entryList({"*.tif", "*.png", "*.jpg"}, QDir::Files);
    EXPECT_TRUE(beside.isEmpty()) << c.what << ": " << beside.join(", ").toStdString();
    if (c.exitCode != 0)
    {
        // Stricter than the check above: no file of any kind may be in the output folder.
        EXPECT_TRUE(QDir(output).entryList(QDir::Files).isEmpty()) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, HostileScriptTest, ::testing::ValuesIn(Cases()),
                         [](::testing::TestParamInfo<Case> const& param)
                         {
                             // Test names may hold only letters, digits and underscores, so "an
                             // awaited code of 1.5" becomes "an_awaited_code_of_1_5". Two cases
                             // must not differ in punctuation alone, or their names would clash.
                             std::string name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             for (char const* p = param.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The parameterised tests run under "Scripts/HostileScriptTest", so this plain test forms a suite
// apart from them.
TEST(HostileScriptTest, ADocumentNamedWithDotsAndSlashesIsSavedInsideItsFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Two levels below "output", so that "../../escaped.tif", if followed, would land in "output",
    // still inside the temporary folder, where the test can look for it.
    QString const output = QDir(folder.path()).filePath("output/a/b");
    Played const run = Play(folder,
                         R"([{"event": "Mk  ", "descriptor": {"Nw  ": {"Objc": ["Dcmn", {"Nm  ": "../../escaped.tif", "Wdth": {"UntF": ["#Pxl", 4]}, "Hght": {"UntF": ["#Pxl", 4]}}]}}},
                             {"save": "${output}", "as": "PNG"}])",
                         output);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The save names only a folder, so the file name comes from the document's: each slash becomes
    // an underscore and .tif gives way to .png.
    EXPECT_TRUE(QFileInfo::exists(QDir(output).filePath(".._.._escaped.png"))) << run.out;
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath("output/escaped.png")));
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.png"}, QDir::Files).isEmpty());
}

} // namespace
