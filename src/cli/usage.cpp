/*
 * Holds the fixed texts that dispatch prints on stdout for --help and --version, both with exit
 * status 0.
 */
#include "cli/usage.h"

#ifndef ZAB_VERSION
// The fallback when the build does not define ZAB_VERSION.
#define ZAB_VERSION "0.0.0"
#endif

namespace cli {

// A single literal, joined at compile time from adjacent strings. The exit statuses it names must
// be kept in step with the ones the code returns, such as 64 for kUsageError and 1 when new meets
// an existing file.
std::string usageText() {
    return "Usage: zabtool [OPTIONS] COMMAND ARGS...\n"
           "Works on the address book files (.zab) of the PC-FAX driver, with the editor's rules.\n"
           "\n"
           "Options (before the command):\n"
           "  --language NAME          catalogue language; \"japanese\" turns Japanese mode on\n"
           "                           (default: the language of the catalogue beside zabtool)\n"
           "  --lines domestic|international\n"
           "                           fax line set (default: the marker file beside zabtool)\n"
           "  --codepage NAME          ANSI code page, an iconv name such as CP932; an unknown\n"
           "                           name here or in ZAB_ANSI_CODEPAGE is refused (64)\n"
           "  --drop-unreadable        let add and export go on with a book whose load left\n"
           "                           out entries that break their rules under these settings\n"
           "  --lock-wait SECONDS      how long to wait for a book another program holds\n"
           "                           locked before giving up (default 10; 0 tries once)\n"
           "\n"
           "Commands:\n"
           "  new BOOK [NAME]          create an empty book; an existing file is refused (1)\n"
           "  dump BOOK                print the book as JSON; exit status is the load result\n"
           "  add BOOK KEY=VALUE...    add one destination as the editor's Add button does;\n"
           "                           refused values are printed as KEY<TAB>VERDICT (1);\n"
           "                           the book stays locked from its load to its save\n"
           "  import [--format legacy|tamsin|wrenlet|vcard] [--intl-prefix DIGITS] SOURCE BOOK\n"
           "                           import SOURCE into a new book; --intl-prefix replaces\n"
           "                           the \"+\" of foreign vCard fax numbers (default 010\n"
           "                           in Japanese mode, else 00)\n"
           "  import --format csv [--map \"HEADER=KEY\"]... SOURCE BOOK\n"
           "                           a mail client's CSV; KEY 0-4, 100, 200, group, ignore\n"
           "  import --into ...        add to the existing BOOK instead of replacing it\n"
           "  export [--format legacy|vcard] BOOK FILE\n"
           "                           write the book as legacy CSV (default) or vCard 4.0;\n"
           "                           a FILE that is the book itself is refused (3)\n"
           "  --help                   show this text\n"
           "  --version                show the version\n"
           "\n"
           "Keys of add: 0 name, 1 name reading, 2 company, 3 company reading, 4 department,\n"
           "5 honorific, 101 line type, 201 no-SMTP flag, 301 IP-fax protocol, 401 use-device flag,\n"
           "100 fax number, 200 mail address, 300 IP-fax address, 400 device number.\n"
           "\n"
           "A book whose load left destinations or groups out (they break their rules under\n"
           "the present settings) is refused by add, export and import --into with exit\n"
           "status 6 and the counts on stderr, unless --drop-unreadable is given; dump\n"
           "reports them on stderr.\n"
           "\n"
           "import --into exits 5 when BOOK cannot be loaded; a record equal to a destination the\n"
           "book holds is printed with code 19, a group named like one it holds with code 20.\n"
           "\n"
           "Exit status 64 means the command line was not understood.\n";
}

// The version is pasted into the literal at compile time, so the text reads "zabtool 0.0.0" when
// the build defines no version.
std::string versionText() { return "zabtool " ZAB_VERSION "\n"; }

}  // namespace cli
