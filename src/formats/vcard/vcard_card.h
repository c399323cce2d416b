#pragma once
// One card as read, reduced to what an address book can hold, and the rules that turn it into a
// destination or a group record.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/common/fax_number_normalize.h"
#include "formats/common/group_info.h"
#include "formats/common/person_info.h"
#include "formats/vcard/vcard_values.h"

namespace vcard {

// Properties for what vCard has no word for; written on export and read back on import.
inline constexpr char kExactFax[] = "X-ZAB-FAX";
inline constexpr char kLineType[] = "X-ZAB-LINE-TYPE";
inline constexpr char kNoSmtp[] = "X-ZAB-NO-SMTP";
inline constexpr char kIpFax[] = "X-ZAB-IPFAX";
inline constexpr char kProtocol[] = "X-ZAB-IPFAX-PROTOCOL";
inline constexpr char kDevice[] = "X-ZAB-DEVICE";
inline constexpr char kUseDevice[] = "X-ZAB-USE-DEVICE";
inline constexpr char kHonorific[] = "X-ZAB-HONORIFIC";
// Parameter of MEMBER naming how the member joins ("fax", "mail" or "ipfax").
inline constexpr char kMemberKind[] = "X-ZAB-KIND";

// Whether a content line's value is used at all; everything else is passed over unread.
bool isKept(const VCardLine& line);

// How a card joins a group named by its CATEGORIES or by a UID member: with its fax number, with
// its mail address when it has no fax.
MembershipKind defaultKind(const PersonInfo& person);

struct Member {
    std::wstring value;  // "urn:uuid:...", any other UID, or "mailto:..."
    std::string kind;    // the kind parameter, or empty
};

struct ReadingOptions {
    bool japanese = false;
    FaxNumberStyle faxStyle;
    std::string fallbackCodePage;
};

class Card {
public:
    Card(std::int32_t index, const ReadingOptions& options) : index_(index), options_(options) {}

    void add(const VCardLine& line);
    // A line of this card was too long to be read.
    void noteLongLineDropped() { longLineDropped_ = true; }
    bool longLineDropped() const { return longLineDropped_; }
    // The fax number person() gives came with an extension, left out.
    bool faxExtensionDropped() const;

    std::int32_t index() const { return index_; }
    bool isGroup() const { return isGroup_; }
    const std::wstring& uid() const { return uid_; }
    const std::vector<Member>& members() const { return members_; }
    const std::vector<std::wstring>& categories() const { return categories_; }

    // The destination record; null when the card holds nothing a destination could use.
    std::shared_ptr<PersonInfo> person() const;
    // The name and reading of a group card.
    std::wstring name() const;
    std::wstring nameReading() const;

private:
    struct Ranked {
        std::wstring text;
        int rank = 0;
        bool set = false;
        bool extensionDropped = false;
        void offer(std::wstring candidate, int candidateRank, bool candidateExtensionDropped = false);
    };

    std::wstring text(const VCardLine& line) const;
    std::vector<std::wstring> parts(const VCardLine& line, std::wstring_view separators) const;
    std::vector<std::wstring> paramTexts(const VCardLine& line, std::string_view name) const;
    std::wstring extra(const char* name) const;

    std::int32_t index_;
    const ReadingOptions& options_;
    VCardVersion version_ = VCardVersion::v30;
    bool isGroup_ = false;

    std::optional<std::wstring> fn_;
    std::optional<std::vector<std::wstring>> n_;
    std::vector<std::wstring> nSortAs_;
    std::optional<std::vector<std::wstring>> org_;
    std::vector<std::wstring> orgSortAs_;
    std::wstring phoneticLast_, phoneticFirst_, phoneticOrg_, sortString_;
    std::optional<std::vector<std::wstring>> soundName_;
    Ranked fax_, mail_;
    std::wstring firstFax_, firstMail_;
    std::wstring uid_;
    std::vector<Member> members_;
    std::vector<std::wstring> categories_;
    std::vector<std::pair<std::string, std::wstring>> extras_;
    bool longLineDropped_ = false;
};

}  // namespace vcard
