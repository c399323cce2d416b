// Reading cards: folding, transfer encodings, character sets, types, escapes and the mapping of a
// card onto a destination, each shown by a small fixture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/vcard/vcard_lines.h"
#include "vcard_fixture.h"

namespace {

const std::string kYamada = "\x8E\x52\x93\x63";        // 山田 in Shift_JIS
const std::string kSony = "\x83\x5C\x83\x6A\x81\x5B";  // ソニー in Shift_JIS; its 0x5C is no escape
const std::string kHalfYamada = "\xEF\xBE\x94\xEF\xBE\x8F\xEF\xBE\x80\xEF\xBE\x9E";  // ﾔﾏﾀﾞ

// One fixture holds a label for the trace, the reader language, the input bytes, the field index
// to check on the first person, and its expected text.
struct Case {
    const char* what;
    const wchar_t* language;
    std::string bytes;
    int field;
    std::wstring expected;
};

// Reads the bytes, requires at least one person and compares the chosen field of the first.
// SCOPED_TRACE tags any failure with the case label.
void expectFirstCard(const Case& c) {
    SCOPED_TRACE(c.what);
    auto parser = readVCards(c.bytes, c.language);
    ASSERT_FALSE(parser->persons().empty());
    EXPECT_EQ(parser->persons().front()->field(c.field), c.expected);
}

TEST(VCardReader, Folding) {
    // A fold is a line break followed by one space or tab, and only that one character is dropped.
    // So the CR LF case keeps the second of two spaces and gives "Ann Lee", while the tab case
    // gives "AnnLee". Folds may split a UTF-8 sequence or a property name and are joined back.
    const Case cases[] = {
        {"CR LF and a space", L"english", card("FN:Ann\r\n  Lee\r\n"), 0, L"Ann Lee"},
        {"LF and a tab", L"english", "BEGIN:VCARD\nFN:Ann\n\tLee\nEND:VCARD\n", 0, L"AnnLee"},
        {"CR only", L"english", "BEGIN:VCARD\rFN:Ann\r Lee\rEND:VCARD\r", 0, L"AnnLee"},
        {"inside a UTF-8 character", L"english", card("FN:\xE5\xB1\xB1\xE7\r\n \x94\xB0\r\n"), 0, L"山田"},
        {"inside the name", L"english", card("F\r\n N:Ann\r\n"), 0, L"Ann"},
        {"soft break of quoted-printable", L"english",
         card("VERSION:2.1\r\nFN;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:=E5=B1=B1=\r\n=E7=94=B0\r\n"), 0, L"山田"},
        {"soft break before END", L"english", card("VERSION:2.1\r\nFN;QUOTED-PRINTABLE:Ann=\r\n"), 0, L"Ann"},
        {"fold at the end of the file", L"english", "BEGIN:VCARD\r\nFN:Ann\r\n Lee", 0, L"AnnLee"},
    };
    // The last case ends in a fold with no line break and no END:VCARD, and its value still
    // arrives.
    for (const Case& c : cases) expectFirstCard(c);
}

TEST(VCardReader, CharacterSets) {
    // Without CHARSET, valid UTF-8 is read as UTF-8. Anything else falls back to the code page of
    // the language: Shift_JIS for Japanese and a Western one for English. The same fallback covers
    // quoted-printable without CHARSET and an unknown CHARSET name.
    const Case cases[] = {
        {"CHARSET honoured", L"english", card("FN;CHARSET=SHIFT_JIS:" + kYamada + "\r\n"), 0, L"山田"},
        {"CHARSET name in any case", L"english", card("FN;charset=shift_jis:" + kSony + "\r\n"), 0, L"ソニー"},
        {"quoted-printable and CHARSET", L"english",
         card("VERSION:2.1\r\nFN;CHARSET=SHIFT_JIS;QUOTED-PRINTABLE:=83=5C=83=6A=81=5B\r\n"), 0, L"ソニー"},
        {"valid UTF-8 without CHARSET", L"japanese", card("FN:M\xC3\xBCller\r\n"), 0, L"Müller"},
        {"Japanese code page otherwise", L"japanese", card("FN:" + kSony + "\r\n"), 0, L"ソニー"},
        {"Western code page otherwise", L"english", card("FN:M\xFCller\r\n"), 0, L"Müller"},
        {"bare quoted-printable in the code page", L"english", card("VERSION:2.1\r\nFN;QUOTED-PRINTABLE:Caf=E9\r\n"),
         0, L"Café"},
        {"an unknown CHARSET falls back", L"english", card("FN;CHARSET=NO-SUCH-SET:Ann\r\n"), 0, L"Ann"},
        {"byte-order mark of the file", L"english", "\xEF\xBB\xBF" + card("FN:Ann\r\n"), 0, L"Ann"},
        {"byte-order mark of a value", L"english", card("FN:\xEF\xBB\xBF" "Ann\r\n"), 0, L"Ann"},
        {"UTF-16 file", L"english", std::string("\xFF\xFE" "B\0E\0G\0I\0N\0:\0V\0C\0A\0R\0D\0\n\0F\0N\0:\0A\0n\0n\0\n\0", 40),
         0, L"Ann"},
    };
    // The UTF-16 case is built with an explicit length of 40 because its bytes hold NULs: a 2-byte
    // mark plus 19 two-byte characters. It has no END:VCARD.
    for (const Case& c : cases) expectFirstCard(c);
}

TEST(VCardReader, FaxTypes) {
    // TEL counts as a fax only when FAX is a TYPE value, whether bare in 2.1, in a list, quoted or
    // repeated, and in any case. X-FAXMODEM, an X-LABEL parameter and an X-FAX property do not
    // count. A tel: URI becomes a national number in the language's own country, so +81 turns into
    // 0 in Japanese but into 0081 in English.
    const Case cases[] = {
        {"2.1 bare types", L"english", card("VERSION:2.1\r\nFN:A\r\nTEL;WORK;FAX:03-1234-5678\r\n"), 6, L"03-1234-5678"},
        {"TYPE list", L"english", card("FN:A\r\nTEL;TYPE=WORK,FAX:0312\r\n"), 6, L"0312"},
        {"quoted TYPE list", L"english", card("FN:A\r\nTEL;TYPE=\"work,fax\":0312\r\n"), 6, L"0312"},
        {"repeated TYPE, any case", L"english", card("fn:A\r\ntel;type=work;type=Fax:0312\r\n"), 6, L"0312"},
        {"tel: URI, own country", L"japanese", card("VERSION:4.0\r\nFN:A\r\nTEL;VALUE=uri;TYPE=fax:tel:+81-3-1234-5678\r\n"),
         6, L"03-1234-5678"},
        {"tel: URI, foreign", L"english", card("VERSION:4.0\r\nFN:A\r\nTEL;VALUE=uri;TYPE=fax:tel:+81-3-1234-5678\r\n"),
         6, L"0081-3-1234-5678"},
        {"group prefix", L"english", card("FN:A\r\nitem1.TEL;type=FAX:0312\r\nitem1.X-ABLabel:fax\r\n"), 6, L"0312"},
        {"decoys are not faxes", L"english",
         card("FN:A\r\nTEL;TYPE=X-FAXMODEM:111\r\nTEL;TYPE=VOICE:222\r\nTEL;X-LABEL=FAX:333\r\nX-FAX:444\r\n"), 6, L""},
        {"first fax after a decoy", L"english", card("FN:A\r\nTEL;TYPE=X-FAXMODEM:111\r\nTEL;TYPE=FAX:333\r\n"), 6, L"333"},
        {"preferred by TYPE", L"english", card("FN:A\r\nTEL;TYPE=FAX:111\r\nTEL;TYPE=FAX,PREF:222\r\n"), 6, L"222"},
        {"preferred by 2.1 bare PREF", L"english", card("VERSION:2.1\r\nFN:A\r\nTEL;FAX:111\r\nTEL;PREF;FAX:222\r\n"), 6,
         L"222"},
        {"lowest PREF wins", L"english",
         card("FN:A\r\nTEL;TYPE=fax;PREF=2:111\r\nTEL;TYPE=fax;PREF=1:222\r\nTEL;TYPE=fax,pref:333\r\n"), 6, L"222"},
        {"preferred mail", L"english", card("FN:A\r\nEMAIL:a@x.jp\r\nEMAIL;TYPE=INTERNET,PREF:b@x.jp\r\n"), 8, L"b@x.jp"},
        {"first mail", L"english", card("FN:A\r\nEMAIL;TYPE=HOME:a@x.jp\r\nEMAIL;TYPE=WORK:b@x.jp\r\n"), 8, L"a@x.jp"},
    };
    // Among faxes the first wins unless one is preferred. A numbered PREF beats a bare pref and
    // the lowest number wins, so PREF=1 picks 222 over PREF=2 and over TYPE=fax,pref. Mail follows
    // the same rule and defaults to the first address.
    for (const Case& c : cases) expectFirstCard(c);
}

TEST(VCardReader, Escapes) {
    // An escaped semicolon does not split ORG, so "A;B" stays in the first unit (field 2) and
    // "Sales, East" fills the second (field 4). The escape \n becomes a line break in 3.0 only; in
    // 2.1 it stays as typed.
    const Case cases[] = {
        {"comma in 3.0", L"english", card("VERSION:3.0\r\nFN:Smith\\, John\r\n"), 0, L"Smith, John"},
        {"semicolon in a unit", L"english", card("FN:A\r\nORG:A\\;B;Sales\\, East\r\n"), 2, L"A;B"},
        {"second unit", L"english", card("FN:A\r\nORG:A\\;B;Sales\\, East\r\n"), 4, L"Sales, East"},
        {"backslash", L"english", card("FN:C:\\\\dir\r\n"), 0, L"C:\\dir"},
        {"line break in 3.0", L"english", card("VERSION:3.0\r\nFN:a\\nb\r\n"), 0, L"a\nb"},
        {"no line break escape in 2.1", L"english", card("VERSION:2.1\r\nFN:a\\nb\r\n"), 0, L"a\\nb"},
        {"Shift_JIS 0x5C is no escape", L"japanese", card("VERSION:2.1\r\nORG;CHARSET=SHIFT_JIS:" + kSony + ";x\r\n"),
         2, L"ソニー"},
        {"colon inside a quoted parameter", L"english", card("FN;X-A=\"a:b\":Ann\r\n"), 0, L"Ann"},
    };
    // The Shift_JIS case shows that the 0x5C trail byte inside ソニー is not taken as a backslash.
    // The semicolon after it still ends the first unit.
    for (const Case& c : cases) expectFirstCard(c);
}

TEST(VCardReader, Mapping) {
    // Every field is present here, so field 0 takes FN. The cases below drop fields to show the
    // fallback order: FN, then N, then the first ORG unit, then mail, then fax.
    const std::string all = "FN:Full\r\nN:Doe;John;;;\r\nORG:Acme;Sales\r\nEMAIL:a@x.jp\r\nTEL;TYPE=FAX:0312\r\n";
    // N joins given then family names in English, and family then given in Japanese. A fax number
    // with a plus becomes 00 followed by digits only, so +1 555 1234 gives 0015551234. Field 7
    // defaults to g3. Readings (fields 1 and 3) come in hiragana from phonetic properties, SOUND,
    // SORT-AS or SORT-STRING, and only when the language is Japanese.
    const Case cases[] = {
        {"FN first", L"english", card(all), 0, L"Full"},
        {"the first FN", L"english", card("FN:One\r\nFN:Two\r\n"), 0, L"One"},
        {"N given family", L"english", card("N:Doe;John;;;\r\nORG:Acme\r\n"), 0, L"John Doe"},
        {"N family given in Japanese", L"japanese", card("N:山田;太郎;;;\r\n"), 0, L"山田 太郎"},
        {"ORG unit", L"english", card("ORG:Acme;Sales\r\nEMAIL:a@x.jp\r\n"), 0, L"Acme"},
        {"mail", L"english", card("EMAIL:a@x.jp\r\nTEL;TYPE=FAX:0312\r\n"), 0, L"a@x.jp"},
        {"fax", L"english", card("TEL;TYPE=FAX:+1 555 1234\r\n"), 0, L"0015551234"},
        {"company", L"english", card(all), 2, L"Acme"},
        {"department", L"english", card(all), 4, L"Sales"},
        {"line type default", L"english", card(all), 7, L"g3"},
        {"reading from phonetic names", L"japanese",
         card("FN:山田\r\nX-PHONETIC-FIRST-NAME:タロウ\r\nX-PHONETIC-LAST-NAME:ヤマダ\r\n"), 1, L"やまだ たろう"},
        {"reading from SOUND", L"japanese", card("VERSION:2.1\r\nFN:山田\r\nSOUND;X-IRMC-N:" + kHalfYamada + ";ﾀﾛｳ;;;\r\n"),
         1, L"やまだ たろう"},
        {"reading from SORT-AS", L"japanese", card("FN:山田\r\nN;SORT-AS=\"ヤマダ,タロウ\":山田;太郎;;;\r\n"), 1,
         L"やまだ たろう"},
        {"reading from SORT-STRING", L"japanese", card("FN:山田\r\nSORT-STRING:ヤマダ\r\n"), 1, L"やまだ"},
        {"company reading", L"japanese", card("FN:A\r\nORG:会社\r\nX-PHONETIC-ORG:カイシャ\r\n"), 3, L"かいしゃ"},
        {"company reading from SORT-AS", L"japanese", card("FN:A\r\nORG;SORT-AS=\"カイシャ\":会社\r\n"), 3, L"かいしゃ"},
        {"no readings outside Japanese", L"english", card("FN:A\r\nX-PHONETIC-LAST-NAME:ヤマダ\r\n"), 1, L""},
    };
    for (const Case& c : cases) expectFirstCard(c);
}

TEST(VCardReader, GoodCardsSurviveJunk) {
    // The photo value runs on across two folds, the first continuation being 2999 spaces. This
    // gives one logical line of over 270000 octets.
    const std::string photo = "PHOTO;ENCODING=b;TYPE=JPEG:" + std::string(200000, 'A') + "\r\n" +
                              std::string(3000, ' ') + "\r\n " + std::string(70000, 'B') + "\r\n";
    // Junk and binary bytes before and between cards are skipped. Card Two has no END yet is
    // closed by the next BEGIN. Card Three ignores a stray END:VCALENDAR, an unknown property and
    // a line without a colon. Card Four runs to the end of the file.
    const std::string bytes = "junk line\r\n\x01\x02\xFF\xFE binary\r\n" + card("FN:One\r\n" + photo) +
                              "garbage: between\r\n" + std::string("\0\0\x80", 3) + "\r\n" +
                              "BEGIN:VCARD\r\nFN:Two (no END)\r\nNOTE:" + std::string(100000, 'n') + "\r\n" +
                              card("FN:Three\r\nEND:VCALENDAR\r\nX-UNKNOWN;A=B:c\r\nnot a property\r\n") +
                              "BEGIN:VCARD\r\nFN:Four\r\n";
    auto parser = readVCards(bytes);
    std::vector<std::wstring> names;
    for (const PersonInfo* person : parser->persons()) names.push_back(person->field(0));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"One", L"Two (no END)", L"Three", L"Four"}));
}

TEST(VCardReader, ResultCodes) {
    // Empty input and text with no card give different result codes. The third literal stops at
    // its NUL, leaving only a UTF-16 byte-order mark, which is refused as well.
    readVCards("", L"english", ParseEmptyFile);
    readVCards("Name,Fax\r\nAnn,0312\r\n", L"english", ParseIllegalFormat);
    readVCards("\xFF\xFE\x00", L"english", ParseIllegalFormat);
    // An empty card is a vCard file all the same; it just brings nothing.
    EXPECT_TRUE(readVCards(card("VERSION:3.0\r\n"))->persons().empty());
}

TEST(VCardReader, RecordIndexIsTheLineOfTheCard) {
    auto parser = readVCards(card("FN:A\r\n") + "\r\n" + card("FN:B\r\nNOTE:x\r\n continued\r\n") + card("FN:C\r\n"));
    std::vector<int> lines;
    for (const PersonInfo* person : parser->persons()) lines.push_back(person->index);
    EXPECT_EQ(lines, (std::vector<int>{1, 5, 10}));
}

// What the reading changes or leaves out of a card it keeps is a notice of that card, for the
// import report.
TEST(VCardReader, NoticesOfDroppedExtensionsAndLongLines) {
    // 100000 comma-joined values make a CATEGORIES line long enough to be reported with code 22.
    std::string categories = "CATEGORIES:";
    for (int n = 0; n < 100000; ++n) categories += (n ? ",c" : "c") + std::to_string(n);
    // The value alone is one octet longer than kMaxKeptLine, so the line is over the limit.
    const std::string longNote = "X-ZAB-DEVICE:" + std::string(vcard::VCardLineReader::kMaxKeptLine + 1, '1');
    struct NoticeCase {
        const char* name;
        std::string bytes;
        ImportErrors notices;
    };
    using E = ImportError;
    const std::vector<NoticeCase> cases = {
        {"plain fax", card("FN:A\r\nTEL;TYPE=FAX:03-1234-5678\r\n"), {}},
        {"fax with extension", card("FN:A\r\nTEL;TYPE=FAX:03-1234-5678 ext. 12\r\n"), {E{1, 21}}},
        {"uri extension", card("FN:A\r\nTEL;TYPE=FAX:tel:+81-3-1234-5678;ext=12\r\n"), {E{1, 21}}},
        {"extension only on the fax not chosen",
         card("FN:A\r\nTEL;TYPE=FAX:0311 x1\r\nTEL;TYPE=FAX,PREF:0322\r\n"), {}},
        {"extension of a voice number", card("FN:A\r\nTEL;TYPE=VOICE:0311 x1\r\nTEL;TYPE=FAX:0322\r\n"), {}},
        {"100000 categories", card("FN:A\r\nTEL;TYPE=FAX:0322\r\n" + categories + "\r\n"), {E{1, 22}}},
        {"long line of the second card", card("FN:A\r\n") + card("FN:B\r\n" + longNote + "\r\n"), {E{4, 22}}},
        {"long line of a card without END", card("FN:A\r\n") + "BEGIN:VCARD\r\nFN:B\r\n" + longNote + "\r\n", {E{4, 22}}},
        {"long line between cards", card("FN:A\r\n") + longNote + "\r\n" + card("FN:B\r\n"), {}},
        {"both in one card", card("FN:A\r\n" + categories + "\r\nTEL;TYPE=FAX:0311#2\r\n"), {E{1, 22}, E{1, 21}}},
    };
    for (const NoticeCase& c : cases) {
        auto parser = readVCards(c.bytes);
        EXPECT_EQ(parser->notices(), c.notices) << c.name;
    }
}

}  // namespace
