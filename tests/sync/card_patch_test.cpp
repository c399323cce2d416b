// An upload rewrites only what the book owns of a card; everything else stays byte for byte.
#include <gtest/gtest.h>

#include "formats/vcard/vcard_patch.h"
#include "sync/card_data.h"
#include "sync/sync_state.h"
#include "support/test_files.h"

namespace {

const char kCard[] =
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "UID:abc\r\n"
    "FN:Taro\r\n"
    "N:;Taro;;;\r\n"
    "TEL;TYPE=fax:03-1111-1111\r\n"
    "TEL;TYPE=cell:090-0000-0000\r\n"
    "TEL;TYPE=fax:03-2222-2222\r\n"
    "EMAIL:taro@example.com\r\n"
    "EMAIL;TYPE=work:taro@work.example\r\n"
    "item1.ADR:;;1 Main St;Town;;12345;\r\n"
    "NOTE:a long note that the server folded because it goes past the seventy-five o\r\n"
    " ctet limit of a line\r\n"
    "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ==\r\n"
    "X-UNKNOWN;X-PARAM=1:kept as it is\r\n"
    "END:VCARD\r\n";

vcard::ReadingOptions options() {
    vcard::ReadingOptions o;
    o.faxStyle = defaultFaxNumberStyle(false);
    return o;
}

vcard::OwnedValues owned(const zsync::Fields& fields) { return zsync::ownedValues(zsync::Kind::person, fields, {}, {}); }

TEST(CardPatch, ChangedFieldsAreRewrittenAndEveryOtherLineStays) {
    const zsync::ParsedCard before = zsync::readCard(kCard, options());
    ASSERT_TRUE(before.usable);
    EXPECT_EQ(before.fields.at(100), L"03-1111-1111");
    zsync::Fields after = before.fields;
    after[0] = L"Taro Yamada";
    after[100] = L"03-3333-3333";
    after[200] = L"yamada@example.com";
    after[2] = L"Sales; Inc";
    vcard::PatchOptions patch;
    patch.faxStyle = defaultFaxNumberStyle(false);
    const std::string patched = vcard::patchCard(kCard, owned(before.fields), owned(after), patch);

    for (const char* kept : {"UID:abc\r\n", "TEL;TYPE=cell:090-0000-0000\r\n", "TEL;TYPE=fax:03-2222-2222\r\n",
                             "EMAIL;TYPE=work:taro@work.example\r\n", "item1.ADR:;;1 Main St;Town;;12345;\r\n",
                             "NOTE:a long note that the server folded because it goes past the seventy-five o\r\n"
                             " ctet limit of a line\r\n",
                             "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ==\r\n", "X-UNKNOWN;X-PARAM=1:kept as it is\r\n"}) {
        EXPECT_NE(patched.find(kept), std::string::npos) << kept;
    }
    for (const char* gone : {"FN:Taro\r\n", "TEL;TYPE=fax:03-1111-1111", "EMAIL:taro@example.com"}) {
        EXPECT_EQ(patched.find(gone), std::string::npos) << gone;
    }
    const zsync::ParsedCard reread = zsync::readCard(patched, options());
    EXPECT_EQ(reread.fields, after);
    EXPECT_EQ(reread.uid, L"abc");
}

TEST(CardPatch, NothingChangedLeavesTheCardAsItWas) {
    const zsync::ParsedCard before = zsync::readCard(kCard, options());
    vcard::PatchOptions patch;
    patch.faxStyle = defaultFaxNumberStyle(false);
    EXPECT_EQ(vcard::patchCard(kCard, owned(before.fields), owned(before.fields), patch), kCard);
}

TEST(CardPatch, AGroupKeepsTheMembersTheBookDoesNotManage) {
    const std::string group =
        "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nUID:urn:uuid:g\r\nFN:Sales\r\n"
        "MEMBER:urn:uuid:known\r\nMEMBER:urn:uuid:foreign\r\nMEMBER:mailto:x@example.com\r\nEND:VCARD\r\n";
    vcard::OwnedValues before;
    before.group = true;
    before.groupName = L"Sales";
    before.members = {{L"known", ""}};
    vcard::OwnedValues after = before;
    after.members = {{L"other", "mail"}};
    vcard::PatchOptions patch;
    patch.managedMember = [](const std::wstring& uid) { return uid == L"known" || uid == L"other"; };
    const std::string patched = vcard::patchCard(group, before, after, patch);
    EXPECT_EQ(patched.find("urn:uuid:known"), std::string::npos);
    EXPECT_NE(patched.find("MEMBER:urn:uuid:foreign\r\n"), std::string::npos);
    EXPECT_NE(patched.find("MEMBER:mailto:x@example.com\r\n"), std::string::npos);
    EXPECT_NE(patched.find("MEMBER;X-ZAB-KIND=mail:urn:uuid:other\r\n"), std::string::npos);
}

TEST(CardPatch, ANewCardHoldsItsUidAndTheBooksValues) {
    zsync::Fields fields = {{0, L"山田"}, {100, L"03-1234-5678"}, {101, L"g3"}, {201, L"off"}, {301, L"h323"}, {401, L"off"}};
    const std::string text = vcard::patchCard(vcard::emptyCard(L"u-1", false), vcard::OwnedValues{}, owned(fields), {});
    const zsync::ParsedCard read = zsync::readCard(text, options());
    EXPECT_EQ(read.uid, L"u-1");
    EXPECT_EQ(read.fields.at(0), L"山田");
    EXPECT_EQ(read.fields.at(100), L"03-1234-5678");
}

TEST(SyncState, RoundTripsAndRefusesWhatItCannotRead) {
    filetest::TempFolder folder;
    zsync::State state;
    state.collection = "https://dav.example/book/";
    state.syncToken = "http://radicale.org/ns/sync/1";
    zsync::Link link;
    link.kind = zsync::Kind::group;
    link.href = "/book/g.vcf";
    link.etag = "\"x\"";
    link.uid = L"g";
    link.agreed = {{1000, L"営業"}};
    link.members = {{L"a", "fax"}};
    state.links.push_back(link);
    state.skipped.push_back({"/book/s.vcf", "\"s\"", 16});
    const std::string path = folder.path("b.zab.sync");
    ASSERT_TRUE(zsync::saveState(path, state));
    EXPECT_EQ(filetest::modeOf(path) & 0777, 0600u);
    const auto loaded = zsync::loadState(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->syncToken, state.syncToken);
    ASSERT_EQ(loaded->links.size(), 1u);
    EXPECT_EQ(loaded->links[0].agreed, link.agreed);
    EXPECT_EQ(loaded->links[0].members, link.members);
    EXPECT_EQ(loaded->skipped[0].code, 16);

    for (const char* broken : {"", "{", "[]", "{\"format\":\"zab-sync-state-1\"}", "{\"format\":\"other\",\"links\":[]}",
                               "{\"format\":\"zab-sync-state-1\",\"links\":[{\"href\":\"/x\",\"agreed\":{\"k\":\"v\"}}]}"}) {
        filetest::writeFile(path, broken);
        EXPECT_FALSE(zsync::loadState(path)) << broken;
    }
    EXPECT_FALSE(zsync::loadState(folder.path("missing.sync")));
}

}  // namespace
