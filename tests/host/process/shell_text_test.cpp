/*
 * Builds commands out of patterns and awkward names, runs their translations in a real shell and
 * compares the words it prints. Compose places a name through ShellText and Filled puts the same
 * name into the expected text, so a name that is split, expanded or run shows up as a difference.
 */
#include "host/process/shell_text.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "host/process/script_writer.h"
#include "host/text/names.h"
#include "tests/support/host/temp_drive.h"

namespace host {
namespace {

// What a real shell prints for a script in which `show` puts each of its words in brackets.
std::string Output(const std::string& script) {
    std::string output;
    std::FILE* shell = popen(("show() { printf '[%s]' \"$@\"; }; v=V; " + script).c_str(), "r");
    // An int keeps the byte FF, which one of the names below holds, apart from EOF.
    for (int c; (c = std::fgetc(shell)) != EOF;) output += static_cast<char>(c);
    pclose(shell);
    return output;
}

// Each "@" of the pattern stands for the name.
std::string Compose(std::string_view pattern, std::string_view hostName) {
    ShellText command;
    for (const char& c : pattern) c == '@' ? command.AppendName(ToProgramName(hostName)) : command.Append({&c, 1});
    return command.Text();
}

std::string Filled(std::string_view pattern, std::string_view name) {
    std::string text;
    for (const char& c : pattern) text += c == '@' ? name : std::string_view(&c, 1);
    return text;
}

TEST(ShellText, ANameNeverBecomesSyntax) {
    const struct {
        std::string_view pattern;
        std::string_view words;
    } places[] = {
        {R"(show @ x@)", "[@][x@]"},
        {R"(show '@' "@")", "[@][@]"},
        {R"(show "it's @" 'a "@')", R"([it's @][a "@])"},
        {R"(show \"@ "\"@")", R"(["@]["@])"},
        {R"(show \@ "\@" "$@")", R"([\@][\@][$@])"},
        {R"(show "$v@" $v@ ${v}@)", "[V@][V@][V@]"},
        {R"(show "$( (show @); show "@") @")", "[[@][@] @]"},
        {R"(x=`show @ "@"`; show "$x")", "[[@][@]]"},
        {"show a#@ # it's @\nshow @", "[a#@][@]"},
        {"show @>/dev/stdout", "[@]"},
    };
    // The first name holds quotes, expansions, separators and a final backslash; the second has
    // percent signs, which a batch file would take for arguments. The bare "2" matters before ">",
    // where a shell would read it as a descriptor number.
    const std::string_view names[] = {
        "a 'b' \"c\" $(echo d) `echo e` $v \\' \\\\ * ;|&>#)\nshow f\\",
        " ~{a,b}=%1 %%1 [x]! .",
        "я ü 漢 \xFF ¤3B",
        "2",
    };
    for (const auto& [pattern, words] : places) {
        for (const std::string_view name : names) {
            const std::string command = Compose(pattern, name);
            EXPECT_EQ(Output(CommandToScript(command) + "\n"), Filled(words, name)) << command;
            EXPECT_EQ(Output(BatchToScript(command)), Filled(words, name)) << command;
        }
    }
}

TEST(ShellText, ANameRunsNothingEvenWhereQuotesAreMisjudged) {
    // The name holds both kinds of quote, so it would close whichever one the pattern has open.
    // Only the output of a `show` that ran is looked for; the other words are not compared.
    const std::string_view name = "'\"$(show ran)`show ran`';show ran;'";
    for (const std::string_view pattern :
         {"cat <<E\nit's @\nE", "echo \"$(case x in x) echo @;; esac)\"", "echo ${u:-@}"}) {
        EXPECT_EQ(Output(CommandToScript(Compose(pattern, name))).find("[ran]"), std::string::npos) << pattern;
    }
}

TEST(ShellText, ANameNeverBecomesAnOption) {
    // Only a dash that begins a word gets "./"; behind "x", "dir/" or "a " it cannot be read as an
    // option.
    EXPECT_EQ(Output(CommandToScript(Compose(R"(show @ "@" '@' x@ dir/@ "a @")", "-r"))),
              "[./-r][./-r][./-r][x-r][dir/-r][a -r]");
}

TEST(ShellText, APathIsTheHostsAndAValueIsOnlyText) {
    const test::TempDrive drive;
    ShellText command;
    command.Append("show ");
    ASSERT_TRUE(command.AppendPath("C:\\a b\\"));
    command.Append(" ");
    command.AppendValue(
        "say \"a\\b\"\n\xFD"
        "3B");
    EXPECT_EQ(Output(CommandToScript(command.Text())), "[" + drive.HostPath("a b") + "/][say \"a\\b\"\n¤3B]");
    EXPECT_EQ(command.AppendPath("Q:\\x").Error(), DosError::InvalidDrive);
}

TEST(ScriptWriter, TranslatesTheBatchVerbs) {
    const test::TempDrive drive;
    drive.Write("list 1");
    // Sets the script's arguments: %1 is a file name with a blank, %2 a dash and %3 a text that
    // looks like a command substitution. Unquoted, %3 falls into two words but is not run, and %4,
    // which has no argument, stays as written.
    const std::string arguments = "set -- '" + drive.HostPath("list 1") + "' - 'a $(b)'; ";
    EXPECT_EQ(Output(arguments + BatchToScript("@Echo off\r\n@show %2 '%3' \"%3\" %3 %%3 %4\r\n@DEL %1")),
              "[-][a $(b)][a $(b)][a][$(b)][%3][%4]");
    EXPECT_FALSE(drive.Exists("list 1"));
}

}  // namespace
}  // namespace host
