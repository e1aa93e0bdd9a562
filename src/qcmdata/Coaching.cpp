#include "src/qcmdata/Coaching.h"

#include <climits>

namespace qcmdata {

namespace {

constexpr int kMany = INT_MAX;

struct AdviceRow {
    std::string_view kind;
    int fromFaults;
    int toFaults;
    std::string_view text;
};

constexpr AdviceRow kAdvice[] = {
    {"base", 0, 0,
     "Excellent ! Si tu réussis le même score à l'Examen Blanc, tu passeras l'épreuve \"les doigts dans le "
     "nez\"."},
    {"base", 1, 1,
     "Oh ! C'est presque un sans faute. Tu peux maintenant faire un Examen Blanc pour te familiariser au "
     "rythme de l'examen. Bonne chance !"},
    {"base", 2, 4,
     "Bravo, tu as réussi le test ! C'est ce qu'il faudra faire le jour de l'examen. Si tu réussis 4 séries "
     "de suite que tu n'as pas encore faites, tu seras prêt pour l'examen."},
    {"base", 5, 5,
     "C'est juste bon, tu as réussi le test en ne faisant pas plus de 5 fautes. Nous te conseillons "
     "toutefois de t'entraîner encore pour atteindre une marge d'erreur plus faible."},
    {"base", 6, 6, "Ah, c'est presque bon...à une faute près. Courage, tu es sur la bonne voie !"},
    {"base", 7, 9,
     "Tu n'y es pas encore, il faut persévérer pour atteindre la barre des 5 fautes. Pour cela, tu dois lire "
     "attentivement les questions avant de répondre. Refais encore un test."},
    {"base", 10, kMany,
     "Aïe, tu fais encore beaucoup de fautes ! Tu dois réviser les cours avant de refaire le test. Bon "
     "courage !"},
    {"oral", 0, 0,
     "Bravo, c'est parfait ! Si tu réussis ce score dans tous les tests des Questions Orales, tu pourras "
     "affronter les questions de l'examinateur en toute confiance."},
    {"oral", 1, 1,
     "C'est très bien, tu n'as fait qu'une seule faute. Avec un peu plus d'entraînement, tu pourras "
     "affronter les questions de l'examinateur en toute confiance."},
    {"oral", 2, 4,
     "Tu peux encore t'améliorer. Relance les questions fausses à l'aide de la grille interactive et écoute "
     "attentivement leur correction. N'oublie pas que ces questions peuvent être posées le jour de l'examen "
     "pratique."},
    {"oral", 5, kMany,
     "Aïe, tu fais encore beaucoup de fautes ! Tu dois encore t'entraîner car une mauvaise réponse le jour "
     "de l'examen pratique peut te conduire à l'échec. Bon courage !"},
    {"thema", 0, 0,
     "Bravo, c'est tout bon ! Tu peux maintenant t'entraîner sur d'autres Tests Thématiques ou revenir sur "
     "les Tests Séries. Bonne courage !"},
    {"thema", 1, 2,
     "Pas mal! Tu vois, la persévérance finit toujours par payer. Bientôt ce sera un sans faute. N'hésite "
     "pas à consulter aussi le Cours de Code."},
    {"thema", 3, 4,
     "Il faut encore t'entraîner sur ce thème et ce sera bon. N'hésite pas à revoir les corrections de ce "
     "test en cliquant sur la grille interactive."},
    {"thema", 5, kMany,
     "Oups, tu fais encore trop de fautes dans ce thème. Il faut réviser le Cours de Code et revoir les "
     "corrections de ce test en cliquant sur la grille interactive."},
    {"exam", 0, 0,
     "Excellent, c’est un parcours sans faute ! Tu peux maintenant aller à l’examen, tu es fin prêt. Lors de "
     "l’épreuve, nous te conseillons de ne pas répondre avant la fin de la voix off. C’est une bonne "
     "habitude pour lire correctement les questions."},
    {"exam", 1, 5,
     "Bravo, tu as réussi le test ! C'est ce qu'il faudra faire le jour de l'examen. Si tu réussis 2 Examens "
     "Blancs de suite, tu seras prêt pour te présenter."},
    {"exam", 6, kMany,
     "Désolé, ce n'est pas bon. Ce mode étant sans corrections, si tu échoues ici plus de 2 fois, nous te "
     "conseillons de refaire des Tests Séries et plus particulièrement ceux que tu n'as pas encore vus."},
};

constexpr std::string_view kEarlyAnswerRemark =
    "Il est important d'attendre la fin de la voix-off avant de répondre aux questions.";
constexpr std::string_view kEarlyLeaveRemark =
    "Afin d'assimiler au mieux les règles, il faut éviter de passer à la question suivante avant d'avoir "
    "entièrement écouté la correction.";

}  // namespace

std::string_view Coaching::adviceForFaults(std::string_view serieType, int faults) {
    for (const AdviceRow& row : kAdvice) {
        if (row.kind == serieType && faults >= row.fromFaults && faults <= row.toFaults) {
            return row.text;
        }
    }
    return {};
}

std::string Coaching::advice(std::string_view serieType, int faults, int badEcouteQ, int badEcouteR) {
    std::string text(adviceForFaults(serieType, faults));
    if (badEcouteQ > kBadListeningLimit) {
        text += kRemarkSeparator;
        text += kEarlyAnswerRemark;
    }
    if (badEcouteR > kBadListeningLimit) {
        text += kRemarkSeparator;
        text += kEarlyLeaveRemark;
    }
    return text;
}

}  // namespace qcmdata
