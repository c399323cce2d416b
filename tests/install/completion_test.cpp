// The bash completion of zabtool, run by bash as it runs during completion, with and without the
// bash-completion helpers loaded.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// The completion script from the source tree; each bash run sources it and then calls _zabtool, so
// the script must define that function.
const QString kScript = QStringLiteral(ZAB_SOURCE_DIR "/packaging/linux/completion/zabtool");
// The test asserts that this file exists before any case runs, so a missing bash-completion
// package fails once with a clear message.
const QString kHelpers = QStringLiteral("/usr/share/bash-completion/bash_completion");

// One typed command line and the candidates it must yield.
struct CompletionCase {
    std::string line;  // what has been typed; completion runs at its end
    // Sorted in byte order, as the script's LC_ALL=C sort prints them, so "B.ZAB" comes before
    // "a.zab"; an empty list means no candidates at all.
    std::vector<std::string> expected;
    // Such cases are skipped in the plain bash run.
    bool helpersOnly = false;  // "--opt=value" is one word only with the helpers' word splitting
};

// The candidates, sorted, for the command line typed in folder.
QStringList complete(const QString& folder, const std::string& line, bool withHelpers) {
    QString script;
    // The helpers are sourced before the script, so their functions already exist when it loads.
    if (withHelpers) script += "source " + kHelpers + "\n";
    // The script rebuilds what bash sets for a completion function. Words are split on whitespace,
    // and a trailing space adds an empty word so the cursor sits on a new one. For example,
    // "zabtool d" gives words (zabtool d) with COMP_CWORD 1, and "zabtool " gives (zabtool '')
    // with COMP_CWORD 1.
    script += "source \"$1\"\n"
              "COMP_LINE=$2; COMP_POINT=${#COMP_LINE}\n"
              "read -ra COMP_WORDS <<< \"$COMP_LINE\"\n"
              "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')\n"
              "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
              "_zabtool 2>/dev/null\n"
              "printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort\n";
    QProcess bash;
    bash.setWorkingDirectory(folder);
    // The arguments after "bash" become $0, $1 (the script) and $2 (the line), so the typed line
    // reaches bash as data and is never parsed as shell code.
    bash.start("bash", {"-c", script, "bash", kScript, QString::fromStdString(line)});
    // A timeout yields one "<timeout>" entry, so the comparison fails with a readable value.
    if (!bash.waitForFinished(10000)) return {"<timeout>"};
    // With an empty COMPREPLY, printf still prints one empty line; skipping empty parts turns that
    // into an empty list.
    return QString::fromUtf8(bash.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

TEST(Completion, CommandsOptionsFormatsKeysAndBooks) {
    ASSERT_TRUE(QFile::exists(kHelpers)) << "the bash-completion package is missing";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Two books differ in the case of their extension, and notes.txt is a file that is not a book,
    // so the cases can check which names are offered where.
    for (const char* name : {"a.zab", "B.ZAB", "notes.txt"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));

    const std::vector<CompletionCase> cases = {
        {"zabtool ", {"add", "dump", "duplicates", "export", "import", "merge", "new", "remove", "set", "sync"}},
        {"zabtool d", {"dump", "duplicates"}},
        {"zabtool dup", {"duplicates"}},
        {"zabtool --", {"--codepage", "--help", "--language", "--lines", "--lock-wait", "--version"}},
        {"zabtool --lock-wait ", {}},
        {"zabtool --lock-wait 3 dump ", {"B.ZAB", "a.zab", "sub"}},
        {"zabtool --lines ", {"domestic", "international"}},
        {"zabtool --language ", {"english", "japanese"}},
        {"zabtool --codepage CP93", {"CP932", "CP936"}},
        {"zabtool --lines domestic dump ", {"B.ZAB", "a.zab", "sub"}},
        {"zabtool dump a.zab ", {}},
        {"zabtool new ", {"B.ZAB", "a.zab", "sub"}},
        {"zabtool import --format ", {"csv", "legacy", "mailcsv", "tamsin", "vcard", "wrenlet"}},
        {"zabtool import --format=v", {"vcard"}, true},
        {"zabtool import --", {"--format", "--intl-prefix", "--into", "--map"}},
        {"zabtool import --format csv --map Name=0 no", {"notes.txt"}},
        {"zabtool import notes.txt ", {"B.ZAB", "a.zab", "sub"}},
        {"zabtool export --format ", {"legacy", "vcard"}},
        {"zabtool export a.zab no", {"notes.txt"}},
        {"zabtool add a.zab 10", {"100=", "101="}},
        {"zabtool add --", {"--drop-unreadable"}},
        {"zabtool set a.zab 0 20", {"200=", "201="}},
        {"zabtool remove ", {"B.ZAB", "a.zab", "sub"}},
        {"zabtool duplicates ", {"B.ZAB", "a.zab", "sub"}},
        {"zabtool duplicates a.zab ", {}},
        {"zabtool merge ", {"B.ZAB", "a.zab", "sub"}},
        {"zabtool merge a.zab 0 ", {}},
        {"zabtool sync --", {"--dry-run", "--password-file", "--prefer", "--user"}},
        {"zabtool sync --prefer ", {"book", "server"}},
        {"zabtool sync --user anna --password-file no", {"notes.txt"}},
        {"zabtool sync --prefer book a.zab ", {"http://", "https://"}},
    };
    // Every case must give the same candidates with and without the helpers, except those marked
    // helpersOnly.
    for (bool withHelpers : {false, true}) {
        for (const auto& c : cases) {
            if (c.helpersOnly && !withHelpers) continue;
            SCOPED_TRACE(c.line + (withHelpers ? " (with helpers)" : " (plain bash)"));
            QStringList expected;
            for (const auto& e : c.expected) expected << QString::fromStdString(e);
            EXPECT_EQ(complete(folder.path(), c.line, withHelpers), expected);
        }
    }
}

}  // namespace
