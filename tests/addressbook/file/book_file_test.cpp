// Loading and saving whole book files: layout, result codes, bindings, typed members, and what a
// load leaves out.
#include "addressbook/file/book_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "addressbook/address.h"
#include "addressbook/file/book_bytes.h"
#include "addressbook/file/book_writer.h"
#include "support/book_bytes.h"
#include "support/test_files.h"

namespace addressbook::file {
namespace {

using filetest::BookBytes;
using filetest::makeBook;
using filetest::personEntry;
using filetest::readFile;
using filetest::TempFolder;
using filetest::writeFile;

// Serialises the book in memory with writeBook. Comparing these bytes compares two loaded books in
// full.
std::string written(impl::Book& book) {
    std::ostringstream out;
    writeBook(out, book);
    return out.str();
}

// Loads the bytes as a file; the same bytes read in memory must give the same code and book.
int loadBytes(TempFolder& folder, const std::string& bytes, LoadReport* report = nullptr) {
    // When the caller passes a report, it receives the file load's counts. The in-memory load must
    // agree with the file load on the code and on all three left-out counts.
    const std::wstring path = folder.wpath("in.zab");
    writeFile(folder.path("in.zab"), bytes);
    auto book = makeBook(path);
    LoadReport ignored;
    LoadReport& fromFile = report ? *report : ignored;
    const int code = load(*book, path, fromFile);

    auto inMemory = makeBook(path);
    LoadReport fromMemory;
    // The namespace is written out because this file's own loadBytes hides the library function of
    // the same name.
    EXPECT_EQ(addressbook::file::loadBytes(*inMemory, bytes, fromMemory), code);
    EXPECT_EQ(fromMemory.personsLeftOut, fromFile.personsLeftOut);
    EXPECT_EQ(fromMemory.groupsLeftOut, fromFile.groupsLeftOut);
    EXPECT_EQ(fromMemory.membersDropped, fromFile.membersDropped);
    // The two books are compared byte for byte only when the load succeeded.
    if (code == Ok) EXPECT_EQ(written(*inMemory), written(*book));
    return code;
}

// Copies the group's members into a vector so the tests can count them and index them in stored
// order.
std::vector<Address*> membersOf(Group* group) {
    std::vector<Address*> result;
    for (Address* member : group->members()) result.push_back(member);
    return result;
}

// Two destinations and two groups with non-ASCII texts, lone surrogates, a key the rule does not
// define, an id above 32767 and members in no particular order: every such byte must survive.
const std::u16string kOddText = u"x\xDC00\xD842\xDFB7";  // lone low surrogate, then U+20BB7
// The header name ends in a lone high surrogate. The first destination has texts under keys 0, 7
// and 101 to 401, plus addresses 100 and 200 bound to ids 7 and 9. The second binds address 300 to
// 0x8001. The group "Team" holds two plain and two typed references in no sorted order, and the
// second group holds none.
BookBytes richBook() {
    BookBytes bytes;
    bytes.header(u"B\x00FCro \x69D8\xD800").u32(2);
    bytes.properties({{0, u"\x5C71\x7530 \x592A\x90CE"}, {7, kOddText}, {101, u"g3"}, {201, u"off"}, {301, u"h323"},
                      {401, u"off"}, {100, u"0123"}, {200, u"taro@example.com"}})
        .references({{100, 7}, {200, 9}});
    bytes.properties(personEntry(u"Ann", {{300, u"192.168.0.1"}})).references({{300, 0x8001}});
    bytes.u32(2);
    // A reference pairs a type with an id. Type 0 is the plain address with that id, while a
    // non-zero type selects the typed entry of the address, as the binding test below checks.
    bytes.properties({{1000, u"Team"}}).references({{0, 9}, {0, 7}, {200, 7}, {100, 0x8001}});
    bytes.properties({{1000, u"Leer"}}).references({});
    return bytes;
}

// A name and two zero counts. The 104 bytes add up as 80 for the 38-unit signature text (a 4-byte
// length plus 2 bytes per unit, matching signatureBytes below), 4 for the version, 12 for "Book"
// as text, and 8 for the two counts.
TEST(BookFile, AnEmptyBookIs104BytesAndLoadsBack) {
    TempFolder folder;
    const std::wstring path = folder.wpath("empty.zab");
    auto book = makeBook(path);
    ASSERT_EQ(book->setName(L"Book"), 0);
    ASSERT_EQ(save(*book, path), Ok);

    const std::string expected = BookBytes().header(u"Book").u32(0).u32(0).str();
    ASSERT_EQ(expected.size(), 104u);
    EXPECT_EQ(readFile(folder.path("empty.zab")), expected);

    auto again = makeBook(path);
    EXPECT_EQ(load(*again, path), Ok);
    EXPECT_EQ(again->name(), L"Book");
    EXPECT_EQ(again->persons().count(), 0u);
    EXPECT_EQ(again->groups().count(), 0u);
}

TEST(BookFile, HeaderProblemsGiveTheirCodes) {
    std::u16string otherSignature = filetest::kSignature;
    // Index 37 is the unit that the 37-unit case below leaves out, so both cases require the whole
    // signature and not only a prefix.
    otherSignature[37] = u')';
    struct Case {
        const char* name;
        std::string bytes;
        int expected;
    };
    // Anything that does not begin with the complete signature text is BadSignature, whatever its
    // size or format. A full signature followed by version 1 is BadVersion. A full signature
    // followed by only two of the four version bytes is Damaged.
    const Case cases[] = {
        {"empty file", "", BadSignature},
        {"three bytes", std::string("\x26\x00\x00", 3), BadSignature},
        {"text", std::string(200, 'x') + "\nName,Fax\nTaro,03-1234\n", BadSignature},
        {"zip archive", std::string("PK\x03\x04\x14\x00\x00\x00", 8) + std::string(120, '\0'), BadSignature},
        {"png image", std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16) + std::string(120, '\x7f'), BadSignature},
        {"signature of 37 units", BookBytes().text(filetest::kSignature.substr(0, 37)).u32(0).text(u"B").u32(0).u32(0).str(), BadSignature},
        {"one unit differs", BookBytes().text(otherSignature).u32(0).text(u"B").u32(0).u32(0).str(), BadSignature},
        {"signature cut short", BookBytes().text(filetest::kSignature).str().substr(0, 50), BadSignature},
        {"version 1", BookBytes().header(u"B", 1).u32(0).u32(0).str(), BadVersion},
        {"version cut short", BookBytes().text(filetest::kSignature).u16(0).str(), Damaged},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        EXPECT_EQ(loadBytes(folder, c.bytes), c.expected) << c.name;
    }
}

// A missing file and a missing folder on the path both give NotFound, while a path that names a
// folder gives CannotAccess.
TEST(BookFile, MissingFolderOrFile) {
    TempFolder folder;
    auto book = makeBook(folder.wpath("none.zab"));
    EXPECT_EQ(load(*book, folder.wpath("none.zab")), NotFound);
    EXPECT_EQ(load(*book, folder.wpath("none/b.zab")), NotFound);
    std::filesystem::create_directory(folder.path("dir.zab"));
    EXPECT_EQ(load(*book, folder.wpath("dir.zab")), CannotAccess);

    // A missing file is saved as a new one.
    ASSERT_EQ(book->setName(L"New"), 0);
    EXPECT_EQ(save(*book, folder.wpath("none.zab")), Ok);
    // readName reads only the header and name, which is enough to show the new file was written.
    EXPECT_EQ(readName(folder.wpath("none.zab")), L"New");
}

TEST(BookFile, AFileCutAfterTheSignatureIsCodeFour) {
    const std::string whole = richBook().str();
    // A 4-byte length followed by 2 bytes per UTF-16 unit of the signature.
    const std::size_t signatureBytes = 4 + 2 * filetest::kSignature.size();
    TempFolder folder;
    // Every proper prefix is tried, from the empty file up to one byte short. No prefix from the
    // signature on may load as Ok.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        // Too short to hold the signature, it cannot be told from any other small file.
        const int expected = length < signatureBytes ? BadSignature : Damaged;
        EXPECT_EQ(loadBytes(folder, whole.substr(0, length)), expected) << "cut at " << length;
    }
}

// A count or length of 0xFFFFFFFF in each place the format holds one must give Damaged. The places
// are the name length, the destination count, an entry's property count, a value length (after a
// 2-byte key), a binding count after a complete entry, the group count and a group's member count.
TEST(BookFile, CountsLargerThanTheFileAreCodeFour) {
    const std::uint32_t huge = 0xFFFFFFFF;
    BookBytes fullPerson;
    fullPerson.properties(personEntry(u"A", {{100, u"0123"}}));
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"name length", BookBytes().text(filetest::kSignature).u32(0).u32(huge).str()},
        {"destination count", BookBytes().header(u"B").u32(huge).u32(0).str()},
        {"property count", BookBytes().header(u"B").u32(1).u32(huge).u32(0).u32(0).str()},
        {"value length", BookBytes().header(u"B").u32(1).u32(1).u16(0).u32(huge).str()},
        {"binding count", BookBytes().header(u"B").u32(1).raw(fullPerson.str()).u32(huge).u32(0).str()},
        {"group count", BookBytes().header(u"B").u32(0).u32(huge).str()},
        {"member count", BookBytes().header(u"B").u32(0).u32(1).properties({{1000, u"G"}}).u32(huge).str()},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        EXPECT_EQ(loadBytes(folder, c.bytes), Damaged) << c.name;
    }
}

TEST(BookFile, LoadAndSaveKeepEveryByte) {
    TempFolder folder;
    const std::string original = richBook().str();
    // Bytes after the last group are not read and do not change the result.
    writeFile(folder.path("in.zab"), original + "trailing garbage");
    auto book = makeBook(folder.wpath("in.zab"));
    LoadReport report;
    ASSERT_EQ(load(*book, folder.wpath("in.zab"), report), Ok);
    EXPECT_EQ(report.personsLeftOut + report.groupsLeftOut + report.membersDropped, 0u);
    // The name is built unit by unit because the lone surrogate 0xD800 cannot be written in a
    // literal; it must survive the load as a wchar_t of its own.
    EXPECT_EQ(book->name(), (std::wstring{L'B', L'\u00FC', L'r', L'o', L' ', L'\u69D8', static_cast<wchar_t>(0xD800)}));

    ASSERT_EQ(save(*book, folder.wpath("out.zab")), Ok);
    // Saving the unchanged book must reproduce the original bytes without the trailing ones,
    // including key 7, which no rule defines.
    EXPECT_EQ(readFile(folder.path("out.zab")), original);
}

// Adds a third destination and saves over the file. The first two entries and the whole group part
// must keep their exact bytes, so only the count and the appended entry change.
TEST(BookFile, EntriesNotTouchedKeepTheirBytesWhenTheBookChanges) {
    TempFolder folder;
    const std::string original = richBook().str();
    writeFile(folder.path("b.zab"), original);
    auto book = makeBook(folder.wpath("b.zab"));
    ASSERT_EQ(load(*book, folder.wpath("b.zab")), Ok);

    auto person = book->createPerson();
    ASSERT_TRUE(person->setAll(PersonValues().add(0, L"Neu").add(100, L"0456")));
    ASSERT_TRUE(book->addPerson(person));
    ASSERT_EQ(save(*book, folder.wpath("b.zab")), Ok);

    const std::string saved = readFile(folder.path("b.zab"));
    // Everything from the name up to the end of the second destination, and the whole group part,
    // are unchanged; only the destination count and the new entry differ.
    const std::size_t headerEnd = BookBytes().header(u"B\x00FCro \x69D8\xD800").size();
    // The group part begins where the group count 2 is followed by the properties of "Team"; the
    // search starts after the header.
    const std::size_t groupsStart = original.find(BookBytes().u32(2).properties({{1000, u"Team"}}).str(), headerEnd);
    ASSERT_NE(groupsStart, std::string::npos);
    EXPECT_EQ(saved.substr(0, headerEnd), original.substr(0, headerEnd));
    EXPECT_EQ(saved.substr(headerEnd, 4), BookBytes().u32(3).str());
    EXPECT_EQ(saved.substr(headerEnd + 4, groupsStart - headerEnd - 4), original.substr(headerEnd + 4, groupsStart - headerEnd - 4));
    // The tail of the saved file, as long as the original group part, must equal that part.
    EXPECT_EQ(saved.substr(saved.size() - (original.size() - groupsStart)), original.substr(groupsStart));

    auto again = makeBook(folder.wpath("b.zab"));
    ASSERT_EQ(load(*again, folder.wpath("b.zab")), Ok);
    EXPECT_EQ(again->persons()[2]->get(0), L"Neu");
    // The id the new address received when it was added is written by the save and read back by
    // the load.
    EXPECT_EQ(again->persons()[2]->address(100)->id(), person->address(100)->id());
}

// Bindings give fax id 7, mail id 9 and address 300 id 0x8001. The members come back in stored
// order: (0,9) is mail itself, (0,7) is fax itself, and the two references with a type part
// resolve to typed entries of the addresses with ids 7 and 0x8001.
TEST(BookFile, BindingsGiveIdsAndMembersResolveToPlainOrTypedAddresses) {
    TempFolder folder;
    writeFile(folder.path("in.zab"), richBook().str());
    auto book = makeBook(folder.wpath("in.zab"));
    ASSERT_EQ(load(*book, folder.wpath("in.zab")), Ok);

    Person* taro = book->persons()[0];
    const auto fax = taro->address(100);
    const auto mail = taro->address(200);
    EXPECT_EQ(fax->id(), 7);
    EXPECT_EQ(mail->id(), 9);
    EXPECT_EQ(book->persons()[1]->address(300)->id(), 0x8001);

    const auto members = membersOf(book->groups()[0]);
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0], mail.get());
    EXPECT_EQ(members[1], fax.get());
    // A reference with a type part is the destination-typed entry of that address.
    EXPECT_EQ(members[2]->isTyped(), 1);
    EXPECT_EQ(members[2]->id(), 7);
    // The entry keeps the address's own type (100) and value, and takes the reference's type part,
    // 200, as its destination type.
    EXPECT_EQ(members[2]->type(), 100);
    EXPECT_EQ(members[2]->destinationType(), 200);
    EXPECT_EQ(members[2]->value(), L"0123");
    EXPECT_EQ(members[3]->isTyped(), 1);
    EXPECT_EQ(members[3]->destinationType(), 100);
    EXPECT_EQ(members[3]->type(), 300);
}

TEST(BookFile, AnEmptyAddressTextMakesNoAddressAndItsBindingIsIgnored) {
    BookBytes bytes;
    bytes.header(u"B").u32(1);
    // The binding for 300 names an address the entry does not have and is ignored as well.
    bytes.properties(personEntry(u"A", {{100, u""}, {200, u"a@example.com"}})).references({{100, 7}, {200, 9}, {300, 11}});
    bytes.u32(1).properties({{1000, u"G"}}).references({{0, 7}, {0, 9}});
    TempFolder folder;
    writeFile(folder.path("b.zab"), bytes.str());
    auto book = makeBook(folder.wpath("b.zab"));
    LoadReport report;
    ASSERT_EQ(load(*book, folder.wpath("b.zab"), report), Ok);
    Person* person = book->persons()[0];
    EXPECT_EQ(person->address(100), nullptr);
    EXPECT_EQ(person->address(200)->id(), 9);
    // The reference to id 7 found no address: it is dropped, the other member stays.
    const auto members = membersOf(book->groups()[0]);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0], person->address(200).get());
    EXPECT_EQ(report.membersDropped, 1u);
}

// Ids 1234 and 4321 match no address: the (0,1234) and (300,4321) references are dropped and
// membersDropped is 2. The saved group keeps (0,9), (200,7) and (0,7) in their old order, and the
// rest of the file is rewritten byte for byte.
TEST(BookFile, UnknownMemberIdsAreDroppedAndTheOthersKeepTheirOrder) {
    BookBytes bytes;
    bytes.header(u"B").u32(1);
    bytes.properties(personEntry(u"A", {{100, u"0123"}, {200, u"a@example.com"}})).references({{100, 7}, {200, 9}});
    bytes.u32(1).properties({{1000, u"G"}}).references({{0, 9}, {0, 1234}, {200, 7}, {300, 4321}, {0, 7}});
    TempFolder folder;
    writeFile(folder.path("b.zab"), bytes.str());
    auto book = makeBook(folder.wpath("b.zab"));
    LoadReport report;
    ASSERT_EQ(load(*book, folder.wpath("b.zab"), report), Ok);
    EXPECT_EQ(report.membersDropped, 2u);
    ASSERT_EQ(save(*book, folder.wpath("out.zab")), Ok);

    BookBytes expected;
    expected.header(u"B").u32(1);
    expected.properties(personEntry(u"A", {{100, u"0123"}, {200, u"a@example.com"}})).references({{100, 7}, {200, 9}});
    expected.u32(1).properties({{1000, u"G"}}).references({{0, 9}, {200, 7}, {0, 7}});
    EXPECT_EQ(readFile(folder.path("out.zab")), expected.str());
}

TEST(BookFile, EntriesTheBookRefusesAreLeftOutAndCounted) {
    BookBytes bytes;
    bytes.header(u"B").u32(3);
    bytes.properties(personEntry(u"Kept", {{100, u"0123"}})).references({{100, 7}});
    // No address at all: incomplete, so refused; its binding must not take id 7 away.
    bytes.properties(personEntry(u"No address", {})).references({{100, 7}});
    bytes.properties(personEntry(u"", {{100, u"0456"}})).references({{100, 8}});  // no name
    bytes.u32(3);
    bytes.properties({{1000, u"Same"}}).references({{0, 7}});
    bytes.properties({{1000, u"Same"}}).references({{0, 7}});  // duplicate name: its name is skipped
    bytes.properties({{1000, u"Other"}}).references({{0, 7}});
    TempFolder folder;
    LoadReport report;
    // loadBytes also checks that the in-memory load reports the same counts.
    ASSERT_EQ(loadBytes(folder, bytes.str(), &report), Ok);
    EXPECT_EQ(report.personsLeftOut, 2u);
    EXPECT_EQ(report.groupsLeftOut, 1u);

    // The book is loaded again because loadBytes does not return the one it loaded.
    auto book = makeBook(folder.wpath("in.zab"));
    ASSERT_EQ(load(*book, folder.wpath("in.zab")), Ok);
    ASSERT_EQ(book->persons().count(), 1u);
    // The refused entry also bound id 7, yet the kept destination still holds it.
    EXPECT_EQ(book->persons()[0]->address(100)->id(), 7);
    ASSERT_EQ(book->groups().count(), 2u);
    // The second group that was kept is "Other", and its reference to id 7 resolves to the kept
    // destination.
    EXPECT_EQ(book->groups()[1]->get(1000), L"Other");
    EXPECT_EQ(membersOf(book->groups()[1]).size(), 1u);
}

TEST(BookFile, ARepeatedAddressIdStaysWithOneAddress) {
    BookBytes bytes;
    bytes.header(u"B").u32(2);
    bytes.properties(personEntry(u"First", {{100, u"0123"}})).references({{100, 7}});
    bytes.properties(personEntry(u"Second", {{100, u"0456"}})).references({{100, 7}});
    bytes.u32(1).properties({{1000, u"G"}}).references({{0, 7}});
    TempFolder folder;
    writeFile(folder.path("b.zab"), bytes.str());
    auto book = makeBook(folder.wpath("b.zab"));
    ASSERT_EQ(load(*book, folder.wpath("b.zab")), Ok);
    // The later binding keeps the stored id; the earlier address moves to a free one.
    const auto first = book->persons()[0]->address(100);
    const auto second = book->persons()[1]->address(100);
    EXPECT_EQ(second->id(), 7);
    EXPECT_NE(first->id(), 7);
    // The moved id is still reserved in the id generator, so no other address can draw it.
    EXPECT_TRUE(book->idGen()->inUse(first->id()));
    const auto members = membersOf(book->groups()[0]);
    ASSERT_EQ(members.size(), 1u);
    // The member reference to id 7 resolves to the later destination's address.
    EXPECT_EQ(members[0], second.get());
}

// Address 100 of the first entry has no binding, so the load draws an id for it that differs from
// the bound ids 5 and 6. The saved file then binds the drawn id, and a second load gives it back.
TEST(BookFile, AnAddressWithoutBindingGetsAFreeIdThatTheSavedBookKeeps) {
    BookBytes bytes;
    bytes.header(u"B").u32(2);
    bytes.properties(personEntry(u"Unbound", {{100, u"0123"}, {200, u"a@example.com"}})).references({{200, 5}});
    bytes.properties(personEntry(u"Later", {{100, u"0456"}})).references({{100, 6}});
    bytes.u32(0);
    TempFolder folder;
    writeFile(folder.path("b.zab"), bytes.str());
    auto book = makeBook(folder.wpath("b.zab"));
    ASSERT_EQ(load(*book, folder.wpath("b.zab")), Ok);
    const auto unbound = book->persons()[0]->address(100);
    ASSERT_NE(unbound, nullptr);
    EXPECT_EQ(book->persons()[0]->address(200)->id(), 5);
    EXPECT_EQ(book->persons()[1]->address(100)->id(), 6);
    EXPECT_NE(unbound->id(), 5);
    EXPECT_NE(unbound->id(), 6);
    // Three ids are in use: 5, 6 and the drawn one.
    EXPECT_EQ(book->idGen()->size(), 3u);
    const int drawn = unbound->id();

    ASSERT_EQ(save(*book, folder.wpath("b.zab")), Ok);
    auto again = makeBook(folder.wpath("b.zab"));
    ASSERT_EQ(load(*again, folder.wpath("b.zab")), Ok);
    EXPECT_EQ(again->persons()[0]->address(100)->id(), drawn);
}

// A repeated key replaces the earlier value in the same entry. Key 100 ends as "0456" and keeps
// binding 7; key 200 ends empty, so there is no address and binding 9 finds nothing. Only one id
// is reserved as a result.
TEST(BookFile, AnAddressKeyRepeatedInAnEntryActsAsASecondStore) {
    BookBytes bytes;
    bytes.header(u"B").u32(1);
    bytes.properties(personEntry(u"A", {{100, u"0123"}, {200, u"a@example.com"}, {100, u"0456"}, {200, u""}}))
        .references({{100, 7}, {200, 9}});
    bytes.u32(0);
    TempFolder folder;
    writeFile(folder.path("b.zab"), bytes.str());
    auto book = makeBook(folder.wpath("b.zab"));
    ASSERT_EQ(load(*book, folder.wpath("b.zab")), Ok);
    Person* person = book->persons()[0];
    EXPECT_EQ(person->address(100)->value(), L"0456");
    EXPECT_EQ(person->address(100)->id(), 7);
    EXPECT_EQ(person->address(200), nullptr);
    EXPECT_EQ(book->idGen()->size(), 1u);
}

// With the file made read-only, loading still works but saving returns CannotAccess. The bytes
// stay as they were, and the folder holds only ro.zab, so the failed save left no temporary file.
TEST(BookFile, AReadOnlyBookIsCodeOneAndStaysAsItWas) {
    TempFolder folder;
    const std::string original = richBook().str();
    writeFile(folder.path("ro.zab"), original);
    ::chmod(folder.path("ro.zab").c_str(), 0444);
    auto book = makeBook(folder.wpath("ro.zab"));
    ASSERT_EQ(load(*book, folder.wpath("ro.zab")), Ok);
    ASSERT_EQ(book->setName(L"Changed"), 0);
    EXPECT_EQ(save(*book, folder.wpath("ro.zab")), CannotAccess);
    EXPECT_EQ(readFile(folder.path("ro.zab")), original);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"ro.zab"});
}

TEST(BookFile, ReadNameAnswersTheStoredNameOrNothing) {
    std::u16string otherSignature = filetest::kSignature;
    otherSignature[0] = u'[';
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring expected;
    };
    // readName returns the stored name from a whole book or from a header alone. It returns an
    // empty string for a changed first signature unit, version 1, or a missing file. It also
    // returns one when the name text is cut: the name text starts at byte 84 and ends at 96, so
    // cutting at 90 leaves only one of its four units.
    const Case cases[] = {
        {"whole book", richBook().str(), std::wstring{L'B', L'\u00FC', L'r', L'o', L' ', L'\u69D8', static_cast<wchar_t>(0xD800)}},
        {"header and name only", BookBytes().header(u"Nur Name").str(), L"Nur Name"},
        {"name cut short", BookBytes().header(u"Name").str().substr(0, 90), L""},
        {"other signature", BookBytes().text(otherSignature).u32(0).text(u"Name").str(), L""},
        {"version 1", BookBytes().header(u"Name", 1).str(), L""},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        writeFile(folder.path("b.zab"), c.bytes);
        EXPECT_EQ(readName(folder.wpath("b.zab")), c.expected) << c.name;
    }
    TempFolder folder;
    EXPECT_EQ(readName(folder.wpath("missing.zab")), L"");
}

}  // namespace
}  // namespace addressbook::file
