// WebDAV answers as servers write them: any namespace prefixes, properties per status, and hrefs
// that must not lead the credentials to another host.
#include <gtest/gtest.h>

#include "sync/dav_client.h"
#include "sync/http.h"

namespace {

TEST(Multistatus, ReadsPropertiesWhateverThePrefixesAndOnlyThoseWithStatus200) {
    const char* xml =
        "<?xml version='1.0'?><multistatus xmlns='DAV:' xmlns:C='urn:ietf:params:xml:ns:carddav'>"
        "<response><href> /book/a.vcf </href><propstat><prop><getetag>\"1\"</getetag>"
        "<C:address-data>BEGIN:VCARD&#13;\nEND:VCARD</C:address-data></prop><status>HTTP/1.1 200 OK</status></propstat>"
        "<propstat><prop><resourcetype/></prop><status>HTTP/1.1 404 Not Found</status></propstat></response>"
        "<x:response xmlns:x='DAV:'><x:href>/book/gone.vcf</x:href><x:status>HTTP/1.1 404 Not Found</x:status></x:response>"
        "<response><href>/book/</href><propstat><prop><resourcetype><collection/><C:addressbook/></resourcetype>"
        "<current-user-principal><href>/u/</href></current-user-principal>"
        "<C:addressbook-home-set><href>/u/h1/</href><href>/u/h2/</href></C:addressbook-home-set></prop>"
        "<status>HTTP/1.1 200 OK</status></propstat></response>"
        "<sync-token>tok-1</sync-token></multistatus>";
    const auto parsed = zsync::parseMultistatus(xml);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->syncToken, "tok-1");
    ASSERT_EQ(parsed->responses.size(), 3u);
    EXPECT_EQ(parsed->responses[0].href, "/book/a.vcf");
    EXPECT_EQ(parsed->responses[0].etag, "\"1\"");
    EXPECT_EQ(parsed->responses[0].addressData, "BEGIN:VCARD\r\nEND:VCARD");
    EXPECT_FALSE(parsed->responses[0].isCollection);
    EXPECT_EQ(parsed->responses[1].status, 404);
    EXPECT_FALSE(parsed->responses[1].hasEtag);
    EXPECT_TRUE(parsed->responses[2].isAddressbook);
    EXPECT_EQ(parsed->responses[2].principal, "/u/");
    EXPECT_EQ(parsed->responses[2].homeSets, (std::vector<std::string>{"/u/h1/", "/u/h2/"}));
}

TEST(Multistatus, RefusesWhatIsNoMultistatus) {
    for (const char* text : {"", "<html>error</html>", "<multistatus/>", "<d:multistatus xmlns:d='DAV:'>",
                             "<!DOCTYPE m [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
                             "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>"
                             "<!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'><!ENTITY f '&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;'>"
                             "<!ENTITY g '&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;'><!ENTITY h '&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;'>]>"
                             "<m>&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;</m>"}) {
        EXPECT_FALSE(zsync::parseMultistatus(text)) << text;
    }
}

TEST(DavClient, HrefsResolveOnTheServerTheUserNamed) {
    const std::string base = "https://dav.example:8443/u/book/";
    EXPECT_EQ(zsync::DavClient::resolve(base, "/u/book/a.vcf"), "https://dav.example:8443/u/book/a.vcf");
    EXPECT_EQ(zsync::DavClient::resolve(base, "a.vcf"), "https://dav.example:8443/u/book/a.vcf");
    EXPECT_EQ(zsync::DavClient::resolve(base, "https://dav.example:8443/u/x/"), "https://dav.example:8443/u/x/");
    EXPECT_EQ(zsync::DavClient::resolve(base, "http://elsewhere.example/steal"), "https://dav.example:8443/steal");
}

TEST(DavClient, MessagesNeverCarryCredentialsOfTheUrl) {
    EXPECT_EQ(zsync::withoutCredentials("https://anna:secret@dav.example/book/"), "https://dav.example/book/");
    EXPECT_EQ(zsync::withoutCredentials("https://dav.example/a@b/"), "https://dav.example/a@b/");
}

}  // namespace
