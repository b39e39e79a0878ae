/*
 * Turns the demo's JSON description into a TDescriptionDemo, starting from a preset and replacing
 * only what the JSON gives. LireDescriptionDemo loads the file and hands its bytes to
 * LireDescriptionDemoJson, which walks the objects through MembresDemo and checks each value with
 * the small typed readers. Those readers carry a dotted path such as Horaires.Debut, so that a
 * refusal names the exact member. The first error raises EDescriptionPlanning and no partial
 * description is returned. The planning member itself is passed on to LireDescriptionPlanningJson.
 */
#include "peers/demo/PlanningDemo.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>

namespace orv::test {

namespace {

// Never returns, which is why the readers below use their value right after a check without an
// else.
[[noreturn]] void RefuserDemo(const QString& AQuoi, const QString& APourquoi) {
    throw EDescriptionPlanning(u"Description de la démo : %s : %s", {AQuoi, APourquoi});
}

QJsonObject ObjetDemo(const QString& AQuoi, const QJsonValue& AValeur) {
    if (!AValeur.isObject()) RefuserDemo(AQuoi, QStringLiteral("un objet est attendu"));
    return AValeur.toObject();
}

QString TexteDemo(const QString& AQuoi, const QJsonValue& AValeur) {
    if (!AValeur.isString()) RefuserDemo(AQuoi, QStringLiteral("un texte est attendu"));
    return AValeur.toString();
}

// Accepts whole numbers between AMin and AMax, both included. JSON has a single number type, so
// 8.0 passes as 8 while 8.5 is refused.
int32_t EntierDemo(const QString& AQuoi, const QJsonValue& AValeur, int32_t AMin, int32_t AMax) {
    const double v = AValeur.toDouble(-1e300);
    // The type test must stay first: for a value that isn't a number, v holds the -1e300 default,
    // which must not reach the integer conversion.
    if (!AValeur.isDouble() || v != double(int64_t(v)))
        RefuserDemo(AQuoi, QStringLiteral("un nombre entier est attendu"));
    // Compared as a double, before narrowing: 4294967297 is refused here instead of wrapping round
    // to 1.
    if (v < AMin || v > AMax)
        RefuserDemo(AQuoi, QStringLiteral("%1 n'est pas entre %2 et %3").arg(v).arg(AMin).arg(AMax));
    return int32_t(v);
}

// Calls ALire for each member, refusing any member not in ANoms.
template <class F>
void MembresDemo(const QString& AQuoi, const QJsonObject& AObjet,
                 std::initializer_list<const char16_t*> ANoms, F ALire) {
    // QJsonObject iterates in key order, not in the order of the text, so ALire must not count on
    // one member being read before another.
    for (auto it = AObjet.begin(); it != AObjet.end(); ++it) {
        bool connu = false;
        for (const char16_t* n : ANoms) connu = connu || it.key() == QStringView(n);
        // The root passes an empty path, which gives "Horaires"; one level down the same line
        // gives "Horaires.Debut".
        const QString quoi = AQuoi.isEmpty() ? it.key() : AQuoi + u'.' + it.key();
        // Refusing before ALire lets the callbacks treat their last else as the one name left. A
        // name added to ANoms therefore needs its own branch, or its value lands in that else.
        if (!connu) RefuserDemo(quoi, QStringLiteral("membre inconnu"));
        ALire(it.key(), quoi, it.value());
    }
}

void LireVacancesDemo(const QString& AQuoi, const QJsonValue& AValeur, TDescriptionDemo& D) {
    if (!AValeur.isArray()) RefuserDemo(AQuoi, QStringLiteral("une liste est attendue"));
    const QJsonArray liste = AValeur.toArray();
    // They take the calendar's two last periods.
    if (liste.size() > 2) RefuserDemo(AQuoi, QStringLiteral("deux périodes au plus"));
    // A list in the JSON replaces the holidays already in D, and an empty list removes them.
    D.Vacances.clear();
    for (qsizetype i = 0; i < liste.size(); ++i) {
        const QString quoi = QStringLiteral("%1[%2]").arg(AQuoi).arg(i);
        TVacancesDemo v;
        MembresDemo(quoi, ObjetDemo(quoi, liste[i]), {u"Nom", u"SemaineDebut", u"SemaineFin"},
                    [&](const QString& ACle, const QString& AChemin, const QJsonValue& AV) {
                        if (ACle == u"Nom")
                            v.Nom = TexteDemo(AChemin, AV);
                        else if (ACle == u"SemaineDebut")
                            v.SemaineDebut = EntierDemo(AChemin, AV, 1, 52);
                        else
                            v.SemaineFin = EntierDemo(AChemin, AV, 1, 52);
                    });
        // The reader refuses 0, so a start of 0 here means the member was left out. Equal weeks
        // make a one-week period; 52 to 1 is refused, so a period can't run over the end of the
        // year.
        if (v.SemaineDebut == 0 || v.SemaineFin < v.SemaineDebut)
            RefuserDemo(quoi, QStringLiteral("semaines absentes ou en désordre"));
        D.Vacances.push_back(v);
    }
}

}  // namespace

// The application object, the base's file settings and the written file all take their version
// from here, so they change together.
TypeVersion VersionPlanningDemo() {
    return TypeVersion{10, 0, 5, 3};
}

// Members left out keep the value of the preset or of TDescriptionDemo. The checks after the walk
// therefore apply to defaults as well as to values read.
TDescriptionDemo LireDescriptionDemoJson(const QByteArray& AJson, TypePresetDemo APreset) {
    QJsonParseError erreur;
    const QJsonDocument doc = QJsonDocument::fromJson(AJson, &erreur);
    if (erreur.error != QJsonParseError::NoError)
        throw EDescriptionPlanning(u"Description de la démo : JSON illisible à l'octet %d : %s",
                                   {int(erreur.offset), erreur.errorString()});
    if (!doc.isObject()) RefuserDemo(QStringLiteral("racine"), QStringLiteral("un objet est attendu"));
    TDescriptionDemo d;
    d.Planning =
        APreset == TypePresetDemo::Demo ? TDescriptionPlanning::Demo() : TDescriptionPlanning::Universite();
    MembresDemo(
        {}, doc.object(),
        {u"Planning", u"PlanningUniversite", u"Horaires", u"Site", u"Calendrier", u"Profil", u"Identifiants",
         u"Idents"},
        [&](const QString& ACle, const QString& AQuoi, const QJsonValue& AV) {
            if (ACle == u"Planning" || ACle == u"PlanningUniversite") {
                // Each preset takes its own member.
                if ((ACle == u"Planning") != (APreset == TypePresetDemo::Demo)) return;
                // Called for its check alone: toObject below would turn a value of another type
                // into an empty object without any error.
                ObjetDemo(AQuoi, AV);
                LireDescriptionPlanningJson(QJsonDocument(AV.toObject()).toJson(), d.Planning);
            } else if (ACle == u"Horaires") {
                MembresDemo(
                    AQuoi, ObjetDemo(AQuoi, AV), {u"Debut", u"PremierLundi"},
                    [&](const QString& C, const QString& Q, const QJsonValue& V) {
                        const QString t = TexteDemo(Q, V);
                        if (C == u"Debut") {
                            // The quoted h is a literal letter, so "08h00" is read as hours and
                            // minutes. The text itself is kept, not the parsed time.
                            if (!QTime::fromString(t, QStringLiteral("hh'h'mm")).isValid())
                                RefuserDemo(Q, QStringLiteral("« %1 » n'est pas une heure 08h00").arg(t));
                            d.HeureDebut = t;
                            return;
                        }
                        const QDate jour = QDate::fromString(t, Qt::ISODate);
                        if (!jour.isValid() || jour.dayOfWeek() != 1)
                            RefuserDemo(Q, QStringLiteral("« %1 » n'est pas un lundi AAAA-MM-JJ").arg(t));
                        // Counts days from 30 December 1899: Monday 1 January 1900 gives 2. That
                        // origin is a Saturday, so no accepted date gives 0, the value for which
                        // the planning keeps its own first date.
                        d.PremierLundi = double(QDate(1899, 12, 30).daysTo(jour));
                    });
            } else if (ACle == u"Site") {
                d.Site = TexteDemo(AQuoi, AV);
            } else if (ACle == u"Calendrier") {
                MembresDemo(AQuoi, ObjetDemo(AQuoi, AV), {u"Nom", u"Vacances"},
                            [&](const QString& C, const QString& Q, const QJsonValue& V) {
                                if (C == u"Nom")
                                    d.Calendrier = TexteDemo(Q, V);
                                else
                                    LireVacancesDemo(Q, V, d);
                            });
            } else if (ACle == u"Profil") {
                MembresDemo(AQuoi, ObjetDemo(AQuoi, AV), {u"Nom", u"Port"},
                            [&](const QString& C, const QString& Q, const QJsonValue& V) {
                                if (C == u"Nom")
                                    d.NomPlanning = TexteDemo(Q, V);
                                else
                                    d.Port = uint16_t(EntierDemo(Q, V, 1, 65535));
                            });
            } else if (ACle == u"Identifiants") {
                MembresDemo(AQuoi, ObjetDemo(AQuoi, AV),
                            {u"MotDePasseSuperviseur", u"LoginDemo", u"MotDePasseDemo"},
                            [&](const QString& C, const QString& Q, const QJsonValue& V) {
                                const QString t = TexteDemo(Q, V);
                                if (C == u"MotDePasseSuperviseur")
                                    d.MotDePasseSuperviseur = t;
                                else if (C == u"LoginDemo")
                                    d.LoginDemo = t;
                                else
                                    d.MotDePasseDemo = t;
                            });
            } else {
                MembresDemo(AQuoi, ObjetDemo(AQuoi, AV),
                            {u"ProfesseurOccupe", u"Matiere", u"Classe", u"Salle"},
                            [&](const QString& C, const QString& Q, const QJsonValue& V) {
                                // 0 is allowed and turns off the comparison for that ident when
                                // the generated planning is checked. The upper bound is the
                                // largest int32_t, which keeps the cast to unsigned exact.
                                const auto n = uint32_t(EntierDemo(Q, V, 0, 0x7FFFFFFF));
                                if (C == u"ProfesseurOccupe")
                                    d.Idents.ProfesseurOccupe = n;
                                else if (C == u"Matiere")
                                    d.Idents.Matiere = n;
                                else if (C == u"Classe")
                                    d.Idents.Classe = n;
                                else
                                    d.Idents.Salle = n;
                            });
            }
        });
    // The name becomes a file name in the data folder: "Demo" gives Demo.orv and Demo.profils. A
    // slash could lead to another folder, and a leading dot would hide the files.
    if (d.NomPlanning.isEmpty() || d.NomPlanning.contains(u'/') || d.NomPlanning.startsWith(u'.'))
        RefuserDemo(QStringLiteral("Profil.Nom"), QStringLiteral("un nom de fichier simple est attendu"));
    if (d.LoginDemo.isEmpty()) RefuserDemo(QStringLiteral("Identifiants.LoginDemo"), QStringLiteral("vide"));
    return d;
}

// A file that can't be opened is an error; the preset is not used in its place.
TDescriptionDemo LireDescriptionDemo(const QString& AChemin, TypePresetDemo APreset) {
    QFile f(AChemin);
    if (!f.open(QIODevice::ReadOnly))
        throw EDescriptionPlanning(u"Description de la démo : impossible de lire %s : %s",
                                   {AChemin, f.errorString()});
    return LireDescriptionDemoJson(f.readAll(), APreset);
}

}  // namespace orv::test
