/*
 * Generates repeatable sample data for one account from fixed word lists and a seeded random
 * generator. The account is found or created first, then the tags are inserted and their ids
 * collected, and then each entry is written together with its links to some of those tags. All
 * writes share one transaction that is committed at the very end, so an exception on the way skips
 * the commit. Because every choice draws from the same generator, adding, removing or reordering a
 * draw, or resizing a list, changes the data that follows.
 */
#include "DemoData.h"

#include "Database.h"
#include "PasswordHasher.h"
#include "Transaction.h"

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace lorvan {

namespace {

constexpr int demoTagCount = 200;

constexpr std::array topics{
    "cooking",   "travel",    "rust",        "c++",     "qt",          "linux",        "photography", "music",
    "cycling",   "gardening", "history",     "design",  "typography",  "databases",    "networking",  "security",
    "astronomy", "chess",     "woodworking", "running", "economics",   "languages",    "poetry",      "film",
    "podcasts",  "climbing",  "math",        "physics", "recipes",     "coffee",       "tea",         "books",
    "maps",      "hiking",    "knitting",    "jazz",    "Käse",        "café",         "Zürich",      "música",
    "日本語",    "東京",      "Ελληνικά",    "Москва",  "naïve-bayes", "crème brûlée",
};

constexpr std::array qualifiers{
    "basics",     "advanced", "reading list", "tools",     "ideas", "reference", "weekend", "work", "to try",
    "favourites", "archive",  "news",         "tutorials", "talks", "notes",     "2024",    "old",  "later",
};

// Each pattern must contain a '%', which fillDemoAccount replaces with a topic; without one, find
// returns npos and replace throws std::out_of_range.
constexpr std::array titlePatterns{
    "A gentle introduction to %",
    "% in practice",
    "Notes on %",
    "The complete guide to %",
    "Why I keep coming back to %",
    "% for beginners",
    "Ten things about %",
    "What nobody tells you about %",
    "A short history of %",
    "Getting better at %",
    "% cheat sheet",
    "Über % und mehr",
    "Tout sur %",
    "%: questions and answers",
};

constexpr std::array sites{
    "example.com",      "blog.example.org",  "docs.example.net",  "news.example.com",
    "wiki.example.org", "video.example.net", "forum.example.com", "journal.example.org",
};

constexpr std::array noteSentences{
    "Read this on the train.",     "Worth a second look.",       "Bookmarked for the weekend.",
    "Shared by a friend.",         "Très utile pour commencer.", "Zum Nachlesen am Wochenende.",
    "日本語の記事です。",          "Συνοπτικό και σαφές.",       "Полезная статья.",
    "Good examples near the end.", "Long, but clear.",           "Has a \"quoted\" title, and a \\ too.",
    "Check the comments 👍",        "Outdated in places.",
};

// Turns a title into the last part of a URL. ASCII letters become lower case, digits stay, and
// each run of other ASCII characters becomes a single '-', so "c++ in practice" gives
// "c-in-practice". Separators at the start are dropped because the slug is still empty then. Bytes
// from 0x80 up are escaped one by one, so a UTF-8 "é" (C3 A9) becomes "%C3%A9".
std::string slugOf(const std::string &text)
{
    std::string slug;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            slug += c;
        else if (c >= 'A' && c <= 'Z')
            slug += static_cast<char>(c - 'A' + 'a');
        else if (byte >= 0x80) {
            // Percent-encoded, as a browser copies such an address, so that the entry
            // form accepts the URL when the user saves a demo entry unchanged.
            static constexpr char hex[] = "0123456789ABCDEF";
            slug += '%';
            slug += hex[byte >> 4];
            slug += hex[byte & 0x0F];
        } else if (!slug.empty() && slug.back() != '-')
            slug += '-';
    }
    // A title ending in punctuation leaves one '-' behind: "Notes on c++" is "notes-on-c-" until
    // this removes it.
    while (!slug.empty() && slug.back() == '-')
        slug.pop_back();
    return slug;
}

// Starts with the 46 plain topics, then goes through them again with one qualifier per round until
// there are 200 names. Index 0 gives "cooking · basics", index 46 gives "cooking · advanced", and
// the last, index 153, gives "security · tools". Names stay distinct up to 46 + 46 * 18 = 874;
// beyond that the qualifiers wrap round and names repeat.
std::vector<std::string> makeTagNames()
{
    std::vector<std::string> names(topics.begin(), topics.end());
    for (std::size_t i = 0; names.size() < demoTagCount; ++i)
        names.push_back(std::string(topics[i % topics.size()]) + " · "
                        + qualifiers[i / topics.size() % qualifiers.size()]);
    return names;
}

// Returns the id of an account that has no entries or tags. An existing user keeps its row, and so
// its id and sessions; the password is checked before anything is deleted. Rows in entry_tags go
// through the cascade. freshHash is used only when the user has to be inserted.
std::int64_t prepareAccount(Database &db, const PasswordHasher &hasher, const DemoAccount &demo,
                            const std::string &freshHash)
{
    auto find = db.prepare("SELECT id, password_hash FROM users WHERE username = ?");
    find.bind(1, std::string_view(demo.username));
    if (find.step()) {
        const std::int64_t userId = find.columnInt(0);
        if (!hasher.verify(find.columnText(1), demo.password))
            throw std::runtime_error("the demo user \"" + demo.username + "\" exists with another password");
        db.prepare("DELETE FROM entries WHERE user_id = ?").bind(1, userId).run();
        db.prepare("DELETE FROM tags WHERE user_id = ?").bind(1, userId).run();
        return userId;
    }
    db.prepare("INSERT INTO users (username, password_hash) VALUES (?, ?)")
        .bind(1, std::string_view(demo.username))
        .bind(2, std::string_view(freshHash))
        .run();
    return db.lastInsertId();
}

} // namespace

void fillDemoAccount(Database &db, const PasswordHasher &hasher, const DemoAccount &demo)
{
    // Hashing is slow, so it is done before the transaction opens, even though an existing account
    // will not need the result.
    const std::string freshHash = hasher.hash(demo.password);
    std::mt19937 random(20240611);
    // Draws an index from 0 to count - 1. The count must be at least 1, since 0 would wrap round
    // to the largest size.
    const auto pick
        = [&random](std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); };

    Transaction tx(db);
    const std::int64_t userId = prepareAccount(db, hasher, demo, freshHash);

    std::vector<std::int64_t> tagIds;
    auto insertTag = db.prepare("INSERT INTO tags (user_id, name) VALUES (?, ?)");
    for (const std::string &name : makeTagNames()) {
        insertTag.bind(1, userId).bind(2, std::string_view(name)).run();
        insertTag.reset();
        // Read the id before the next insert overwrites it; the entries below pick their tags from
        // this list.
        tagIds.push_back(db.lastInsertId());
    }

    auto insertEntry = db.prepare("INSERT INTO entries (user_id, name, url, notes) VALUES (?, ?, ?, ?)");
    auto insertLink = db.prepare("INSERT INTO entry_tags (entry_id, tag_id, position) VALUES (?, ?, ?)");
    // With a count of zero the loop is skipped and the account ends up with tags but no entries.
    for (std::int64_t n = 1; n <= demo.entryCount; ++n) {
        const std::string topic = topics[pick(topics.size())];
        std::string name = titlePatterns[pick(titlePatterns.size())];
        name.replace(name.find('%'), 1, topic);
        const std::string url
            = "https://" + std::string(sites[pick(sites.size())]) + "/" + slugOf(name) + "-" + std::to_string(n);
        std::optional<std::string> notes;
        // Draws 3 to 9 out of 0 to 9 give notes, so about seven entries in ten have them and the
        // others leave the optional unset.
        if (pick(10) >= 3) {
            notes.emplace();
            // Consecutive sentences from a random start, so that none repeats within one note.
            const std::size_t first = pick(noteSentences.size());
            // Takes one to three sentences and wraps at the end of the list: a start at 12 with a
            // count of 3 uses 12, 13 and 0. The list needs at least three sentences to avoid a
            // repeat.
            for (std::size_t i = 0, count = 1 + pick(3); i < count; ++i)
                notes->append(notes->empty() ? "" : " ").append(noteSentences[(first + i) % noteSentences.size()]);
        }
        insertEntry.bind(1, userId).bind(2, std::string_view(name)).bind(3, std::string_view(url)).bind(4, notes).run();
        insertEntry.reset();
        const std::int64_t entryId = db.lastInsertId();

        std::vector<std::int64_t> chosen;
        // The count, 0 to 4, is drawn once. A tag already chosen is drawn again, because the
        // primary key of entry_tags refuses the same pair twice; the loop can finish because there
        // are far more than four tags.
        for (std::size_t count = pick(5); chosen.size() < count;) {
            const std::int64_t tagId = tagIds[pick(tagIds.size())];
            if (std::find(chosen.begin(), chosen.end(), tagId) == chosen.end())
                chosen.push_back(tagId);
        }
        for (std::size_t position = 0; position < chosen.size(); ++position) {
            insertLink.bind(1, entryId).bind(2, chosen[position]).bind(3, static_cast<std::int64_t>(position)).run();
            insertLink.reset();
        }
    }
    tx.commit();
}

} // namespace lorvan
