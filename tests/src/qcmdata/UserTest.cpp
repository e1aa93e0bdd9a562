#include <gtest/gtest.h>

#include "src/qcmdata/Coaching.h"
#include "src/qcmdata/User.h"

namespace qcmdata {
namespace {

using platform::Value;

Value position(std::initializer_list<Value> items) {
    return Value::array(std::vector<Value>(items));
}

// A user whose run had the given numbers of faults and of early answers and corrections.
User userWith(int faults, int earlyAnswers, int earlyLeaves) {
    User user("Lou");
    int question = 1;
    for (int i = 0; i < faults; ++i) {
        user.pushStats(question++, "reponseCorrecte", false);
    }
    for (int i = 0; i < earlyAnswers; ++i) {
        user.pushStats(question++, "badEcouteQ", true);
    }
    for (int i = 0; i < earlyLeaves; ++i) {
        user.pushStats(question++, "badEcouteR", true);
    }
    return user;
}

TEST(UserTest, AdviceByKindAndFaults) {
    struct Case {
        const char* kind;
        int faults;
        const char* begins;
    };
    const Case cases[] = {
        {"base", 0, "Excellent ! Si tu réussis le même score"},
        {"base", 1, "Oh ! C'est presque un sans faute."},
        {"base", 4,
         "Bravo, tu as réussi le test ! C'est ce qu'il faudra faire le jour de l'examen. Si tu réussis 4"},
        {"base", 5, "C'est juste bon, tu as réussi le test en ne faisant pas plus de 5 fautes."},
        {"base", 6, "Ah, c'est presque bon...à une faute près."},
        {"base", 9, "Tu n'y es pas encore"},
        {"base", 12, "Aïe, tu fais encore beaucoup de fautes ! Tu dois réviser les cours"},
        {"oral", 0, "Bravo, c'est parfait !"},
        {"oral", 1, "C'est très bien, tu n'as fait qu'une seule faute."},
        {"oral", 2, "Tu peux encore t'améliorer."},
        {"oral", 5, "Aïe, tu fais encore beaucoup de fautes ! Tu dois encore t'entraîner"},
        {"thema", 0, "Bravo, c'est tout bon !"},
        {"thema", 2, "Pas mal! Tu vois"},
        {"thema", 3, "Il faut encore t'entraîner sur ce thème"},
        {"thema", 5, "Oups, tu fais encore trop de fautes"},
        {"exam", 0, "Excellent, c’est un parcours sans faute !"},
        {"exam", 5,
         "Bravo, tu as réussi le test ! C'est ce qu'il faudra faire le jour de l'examen. Si tu réussis 2"},
        {"exam", 6, "Désolé, ce n'est pas bon."},
    };
    for (const Case& c : cases) {
        const std::string advice = userWith(c.faults, 0, 0).returnMsgCoaching(c.kind);
        EXPECT_TRUE(advice.starts_with(c.begins)) << c.kind << " " << c.faults << ": " << advice;
    }
}

TEST(UserTest, AdviceTextsStandAsWritten) {
    EXPECT_EQ(
        Coaching::adviceForFaults("base", 0),
        "Excellent ! Si tu réussis le même score à l'Examen Blanc, tu passeras l'épreuve \"les doigts dans "
        "le nez\".");
    EXPECT_EQ(
        Coaching::adviceForFaults("thema", 0),
        "Bravo, c'est tout bon ! Tu peux maintenant t'entraîner sur d'autres Tests Thématiques ou revenir "
        "sur les Tests Séries. Bonne courage !");
    EXPECT_EQ(
        Coaching::adviceForFaults("exam", 0),
        "Excellent, c’est un parcours sans faute ! Tu peux maintenant aller à l’examen, tu es fin prêt. "
        "Lors de l’épreuve, nous te conseillons de ne pas répondre avant la fin de la voix off. C’est une "
        "bonne habitude pour lire correctement les questions.");
}

TEST(UserTest, TrapAndRefresherSeriesGetOnlyTheRemarks) {
    EXPECT_EQ(userWith(3, 0, 0).returnMsgCoaching("piege"), "");
    EXPECT_EQ(userWith(0, 11, 10).returnMsgCoaching("recyclage"),
              "\n\n Il est important d'attendre la fin de la voix-off avant de répondre aux questions.");
    EXPECT_EQ(
        userWith(0, 0, 11).returnMsgCoaching(""),
        "\n\n Afin d'assimiler au mieux les règles, il faut éviter de passer à la question suivante avant "
        "d'avoir entièrement écouté la correction.");
}

TEST(UserTest, RemarksComeAfterMoreThanTenEarlyAnswers) {
    const std::string base = std::string(Coaching::adviceForFaults("base", 0));
    EXPECT_EQ(userWith(0, 10, 10).returnMsgCoaching("base"), base);
    const std::string both = userWith(0, 11, 11).returnMsgCoaching("base");
    ASSERT_TRUE(both.starts_with(base));
    const std::string remarks = both.substr(base.size());
    EXPECT_TRUE(remarks.starts_with("\n\n Il est important"));
    EXPECT_NE(remarks.find("\n\n Afin d'assimiler"), std::string::npos);
}

TEST(UserTest, ListeningPositionsTooEarly) {
    struct Case {
        Value record;
        bool tooEarly;
    };
    const Case cases[] = {
        {position({"son", 4000, 5000}), false},
        {position({"son", 3999, 5000}), true},
        {position({"son", 4000.5, 5000}), false},
        {position({"movie", 76, 100, 24}), false},
        {position({"movie", 75, 100, 24}), true},
        {position({"movie", 75, 100}), false},
        {position({"movieAVM1", 15, 20}), false},
        {position({"movieAVM1", 14, 20}), true},
        {position({"video", 0, 5000}), false},
        {position({"son", "0", "5000"}), false},
        {position({"son"}), false},
        {position({}), false},
        {Value("son"), false},
        {Value::object(), false},
        {Value(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(User::isTooEarly(c.record), c.tooEarly) << c.record.debugString();
    }
}

TEST(UserTest, ListeningRecordsAreStoredAsBooleansAndCounted) {
    User user("Lou");
    user.pushStats(1, "badEcouteQ", position({"son", 0, 5000}));
    user.pushStats(2, "badEcouteQ", false);
    user.pushStats(3, "badEcouteR", position({"movie", 99, 100, 24}));
    user.pushStats(4, "badEcouteR", position({}));
    EXPECT_TRUE(user.statistiques.get("1").get("badEcouteQ").strictEquals(Value(true)));
    EXPECT_TRUE(user.statistiques.get("2").get("badEcouteQ").strictEquals(Value(false)));
    EXPECT_TRUE(user.statistiques.get("3").get("badEcouteR").strictEquals(Value(false)));
    EXPECT_TRUE(user.statistiques.get("4").get("badEcouteR").strictEquals(Value(false)));
    EXPECT_EQ(user.nbBadEcouteQ(), 1);
    EXPECT_EQ(user.nbBadEcouteR(), 0);
}

TEST(UserTest, EveryStoreCountsEvenWhenItReplacesAValue) {
    User user("Lou");
    user.pushStats(1, "reponseCorrecte", false);
    user.pushStats(1, "reponseCorrecte", false);
    user.pushStats(1, "reponseUtilisateur", "AC");
    EXPECT_EQ(user.nbFautes(), 2);
    EXPECT_EQ(user.statistiques.members().size(), 1u);
    EXPECT_TRUE(user.statistiques.get("1").get("reponseCorrecte").strictEquals(Value(false)));
    EXPECT_EQ(user.statistiques.get("1").get("reponseUtilisateur").asString(), "AC");
    // The record handed on is the recorder's own.
    EXPECT_EQ(user.getStatsToSend().identity(), user.statistiques.identity());
}

TEST(UserTest, BadAnswersOfAThemeCountWrongAndMissingAnswers) {
    User user("Lou");
    user.pushStats(1, "reponseCorrecte", true);
    user.pushStats(2, "reponseCorrecte", false);
    user.pushStats(3, "idDiapoInterne", "x");
    EXPECT_EQ(user.getStatsBadRpByTheme({}), 0);
    EXPECT_EQ(user.getStatsBadRpByTheme({1}), 0);
    EXPECT_EQ(user.getStatsBadRpByTheme({1, 2, 3}), 2);
}

Value storedEntry(bool right) {
    Value entry = Value::object();
    entry.set("idDiapoInterne", "d1");
    entry.set("brps", "A");
    entry.set("reponseUtilisateur", right ? "A" : "B");
    entry.set("reponseUtilisateurBool", Value::array({right, !right, false, false}));
    entry.set("reponseCorrecte", right);
    return entry;
}

TEST(UserTest, AReplayCountsTheStoredFaultsUpToTheFirstGap) {
    Value record = Value::object();
    record.set("1", storedEntry(false));
    record.set("2", storedEntry(true));
    record.set("3", storedEntry(false));
    record.set("5", storedEntry(false));
    User user("Lou");
    user.setHistoryStats(record);
    EXPECT_EQ(user.nbFautes(), 2);
    EXPECT_EQ(user.nbBadEcouteQ(), 0);
    EXPECT_EQ(user.returnMsgCoaching("base"), std::string(Coaching::adviceForFaults("base", 2)));
    EXPECT_TRUE(user.statistiques.has("5"));
}

TEST(UserTest, AReplayOfAHostileRecordShowsSafeEntries) {
    Value bad = Value::object();
    bad.set("brps", "AZ");
    bad.set("reponseUtilisateur", "dCAxA");
    bad.set("reponseUtilisateurBool", Value::array({true}));
    bad.set("reponseCorrecte", "false");
    Value record = Value::object();
    record.set("1", bad);
    record.set("2", "not an entry");
    Value noLetters = Value::object();
    noLetters.set("reponseUtilisateurBool", Value::array({false, true, false, true}));
    record.set("3", noLetters);

    User user("Lou");
    user.setHistoryStats(record);
    const Value& first = user.statistiques.get("1");
    EXPECT_EQ(first.get("brps").asString(), "A");
    EXPECT_EQ(first.get("reponseUtilisateur").asString(), "AC");
    EXPECT_TRUE(first.get("reponseUtilisateurBool").strictEquals(Value::array({true, false, true, false})));
    EXPECT_TRUE(user.statistiques.get("2").isObject());
    EXPECT_EQ(user.statistiques.get("3").get("reponseUtilisateur").asString(), "BD");
    // Only a stored false is a fault; the other entries count as not right on the theme bands.
    EXPECT_EQ(user.nbFautes(), 0);
    EXPECT_EQ(user.getStatsBadRpByTheme({1, 2, 3}), 3);

    User empty("Lou");
    empty.setHistoryStats(Value(17));
    EXPECT_TRUE(empty.statistiques.isObject());
    EXPECT_EQ(empty.nbFautes(), 0);
}

}  // namespace
}  // namespace qcmdata
