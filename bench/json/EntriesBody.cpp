/*
 * Builds a JSON array of made-up entries as text, without a JSON library. One generator, seeded by
 * the caller, supplies the ids, the words and the choices. Eight tag ids are drawn first and
 * shared by the entries, so a tag name goes with the same id throughout the body.
 */
#include "EntriesBody.h"

#include <array>
#include <random>
#include <string>

namespace {

// These texts are pasted into the JSON as they are, so none may hold a quote, a backslash or a
// control character.
constexpr std::array<const char *, 12> kWords{"recipe",        "Kotlin", "bookmark", "Café",    "garden", "Übersicht",
                                              "release notes", "日本語", "tutorial", "weather", "naïve",  "async"};
constexpr std::array<const char *, 6> kHosts{"example.com",     "docs.example.org", "news.example.net",
                                             "blog.example.io", "wiki.example.de",  "video.example.fr"};
constexpr std::array<const char *, 8> kTagNames{"work",  "reading", "recettes", "München",
                                                "later", "dev",     "music 🎵",  "travel"};

// Each x or y in the pattern becomes a random hex digit, 31 in all; the hyphens and the 4 stay.
std::string makeId(std::mt19937 &random)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string id = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
    for (char &c : id) {
        if (c == 'x' || c == 'y')
            c = hex[random() % 16];
    }
    return id;
}

std::string pick(std::mt19937 &random, const auto &words)
{
    return words[random() % words.size()];
}

} // namespace

QByteArray generateEntriesBody(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::array<std::string, 8> tagIds;
    for (std::string &id : tagIds)
        id = makeId(random);

    std::string body = "[";
    // Widening the count before multiplying keeps the product out of int range limits; the 2 is
    // for the brackets.
    body.reserve(std::size_t(count) * 300 + 2);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            body += ',';
        body += R"({"id":")" + makeId(random) + R"(","name":")" + pick(random, kWords) + ' ' + pick(random, kWords)
            + R"(","url":"https://)" + pick(random, kHosts) + "/read/" + std::to_string(random() % 100000)
            + R"(","notes":)";
        // About one entry in four has null notes. The others carry escaped quotes and an escaped
        // line break, so a decoder has to unescape them.
        if (random() % 4 == 0)
            body += "null";
        else
            body += "\"On " + pick(random, kWords) + ", see \\\"" + pick(random, kWords) + "\\\".\\n"
                + pick(random, kWords) + "\"";
        body += R"(,"tags":[)";
        const unsigned tagCount = random() % 5;
        for (unsigned t = 0; t < tagCount; ++t) {
            // Draws are independent, so an entry can carry the same tag twice. The index picks
            // both id and name, which is why the two arrays must be equally long.
            const unsigned which = random() % tagIds.size();
            if (t > 0)
                body += ',';
            body += R"({"id":")" + tagIds[which] + R"(","name":")" + kTagNames[which] + "\"}";
        }
        body += "]}";
    }
    body += ']';
    return QByteArray(body.data(), qsizetype(body.size()));
}
