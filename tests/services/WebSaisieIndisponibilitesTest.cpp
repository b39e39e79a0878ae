// Unavailabilities declared from the web: the grid of cells over a range of weeks and the
// week-by-week form per day and part of the day, through the resource service.
#include <gtest/gtest.h>

#include <tuple>

#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Eleve.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/PublicationSurInternet.h"
#include "services/web/SaisiesHttpIndisponibilites.h"
#include "support/SaisiesWebEssai.h"

namespace orv {
namespace {

// Checks how cells ticked on the web become runs of consecutive places, then sends whole entries
// through the service and reads the stored unavailabilities back. The fixtures build the XML: a
// signature saying who acts and from which space, followed by a grid (kind 8) or a week-by-week
// form (kind 1). Most tests take a snapshot with Indispos, send a document, and compare the
// returned messages and a second snapshot. Settings, locked weeks and the half-day place must be
// written to the planning before the document that depends on them is sent.
TEST(DecouperEnPlages, ConsecutivePlacesOfOneDayMakeOneRun) {
    // Cell = day × places + place + 1, with 10 places a day.
    const auto plages = [](std::initializer_list<uint32_t> ACellules) {
        TypeEnsembleCardinal c;
        c.Add(ACellules);
        return DecouperEnPlages(c, 10);
    };
    // With 10 places a day, cell 4 is index 3, so day 0 place 3. Cells 4 and 5 join into places 3
    // to 4, while the gap at cell 6 leaves cell 7 alone as place 6.
    EXPECT_EQ(plages({4, 5, 7}), (TypePlagesDispo{{0, 3, 4}, {0, 6, 6}}));
    // The last place of a day and the first of the next are two runs.
    EXPECT_EQ(plages({10, 11, 70}), (TypePlagesDispo{{0, 9, 9}, {1, 0, 0}, {6, 9, 9}}));
    EXPECT_TRUE(plages({}).empty());
    EXPECT_TRUE(plages({71, 500}).empty());  // past the week
    // Cells count from 1, so 0 is dropped, as is 71, which would fall on an eighth day. Cells 69
    // and 70 are indexes 68 and 69, that is day 6, places 8 and 9.
    EXPECT_EQ(plages({0, 1, 2, 69, 70, 71}), (TypePlagesDispo{{0, 0, 1}, {6, 8, 9}}));
}

struct SaisieIndisposWebTest : ::testing::Test, test::TBancSaisiesWeb {
    TParametresTemps& Temps() { return *S.Base().ObjetRequis<TParametresTemps>(); }
    int32_t PlacesParJour() { return Temps().PlacesParJour(); }
    // The unavailabilities of the resource as (first place, last place, weeks).
    std::vector<std::tuple<int32_t, int32_t, TypeDomaine>> Indispos(uint32_t ARessource) {
        TXiDisponibiliteRessource* t = S.Base().ObjetRequis<TXiDisponibiliteRessource>();
        std::vector<uint32_t> n;
        // Only records of the GRDisponibilite kind are listed; a record of another kind would not
        // show up in the snapshots compared by the tests.
        t->ListerDisponibilitesDuGenre(ARessource, TypeGenreDisponibilite::GRDisponibilite, n);
        std::vector<std::tuple<int32_t, int32_t, TypeDomaine>> r;
        for (const uint32_t i : n) {
            const TypeDisponibiliteRessource& d = *t->GetPointeurArticleExistant(i);
            r.emplace_back(d.PlaceDebut, d.PlaceFin, d.DomaineDisponibilite);
        }
        // Sorting by first then last place makes snapshots comparable whatever order the table
        // lists its records in. The weeks take no part in the ordering.
        std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) {
            return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
        });
        return r;
    }
    // A grid entry marking places 3, 4 and 6 of the first day unavailable over ASemaines.
    static QString Grille(TypeDomaine ASemaines) {
        // The three other lists are sent empty rather than left out, because an entry lacking its
        // cell lists is rejected as bad XML, as GridRefusals checks.
        TypeEnsembleCardinal ajout;
        ajout.Add({4, 5, 7});
        return Domaine(u"domaine", ASemaines) + Cellules(u"DispoAjout", ajout) + Cellules(u"VoeuAjout", {}) +
               Cellules(u"DispoSupp", {}) + Cellules(u"VoeuSupp", {});
    }
    // The teachers' settings the grid reads, added under their space.
    void ReglagesEnseignants(bool AAvecDelai, uint32_t ADelai) {
        TXiPublicationSurInternet* pub = S.Base().ObjetRequis<TXiPublicationSurInternet>();
        const uint32_t espace = pub->IdentEspace(TypeHttpEspace::HttpEspace_Enseignants);
        // Each setting is a record hung under the teachers' space through IdentPere. Its value is
        // stored as text, so TypeVariable has to match the way AValeur was formatted.
        const auto noeud = [&](const QString& ANom, TypeHttpVariable AType, const QString& AValeur) {
            TypePublicationSurInternet p;
            pub->InitialiserArticle(&p);
            p.IdentPere = espace;
            p.Nom = ANom;
            p.TypeVariable = AType;
            p.Valeur = AValeur;
            pub->AjouterArticle(p);
        };
        noeud(u"PeriodeConsultationIndispos"_qs, TypeHttpVariable::TypeHttpDomaine,
              THttpChaine::TypeDomaineToString(cDomainePlein));
        noeud(u"AvecDelaiMinSaisieIndispos"_qs, TypeHttpVariable::TypeHttpBoolean,
              THttpChaine::BooleanToString(AAvecDelai));
        noeud(u"DelaiMinSaisieIndispos"_qs, TypeHttpVariable::TypeHttpCardinal, QString::number(ADelai));
    }
    QString SignatureProfesseurEnSemaine(int ASemaine) {
        // Weeks count from 1, hence the minus one. Week 20 gives 7 × 19 + 1 = 134 days after the
        // first date, one day into that week. The date travels with the signature, so the test
        // does not depend on the real clock.
        const TDateTime date = Temps().PremiereDate() + 7.0 * (ASemaine - 1) + 1;
        return SignatureProfesseur() + u"<DateSaisieServeurHttp T=\"7\">%1</DateSaisieServeurHttp>"_qs.arg(
                                           THttpChaine::TDateTimeToString(date, true));
    }
};

// Position of the right to change teachers in the rights record.
constexpr uint32_t cModifierEnseignants = 17;

TEST_F(SaisieIndisposWebTest, ASecretarysGridMarksEachRunOverTheWeeks) {
    // The secretary receives the one right needed to change teachers. The teacher concerned is
    // named by a separate search element, since the signer is not the resource being edited.
    const uint32_t secretaire = Secretaire({cModifierEnseignants});
    const uint32_t prof = S.P.Professeurs.back();
    const QString recherche = u"<Recherche G=\"0\" N=\"%1\"/>"_qs.arg(Ident<TXiRessource>(prof));
    const auto avant = Indispos(prof);
    const QStringList m =
        MessagesDe(Document(8, SignatureSecretaire(secretaire, recherche), Grille(Semaines(10, 12))));
    EXPECT_TRUE(m.isEmpty()) << m.join(u'|').toStdString();
    // The expected state is the earlier one plus one record per run, so existing unavailabilities
    // must survive untouched. It is sorted by the same rule as Indispos because vectors compare
    // element by element.
    auto attendu = avant;
    attendu.emplace_back(3, 4, Semaines(10, 12));
    attendu.emplace_back(6, 6, Semaines(10, 12));
    std::sort(attendu.begin(), attendu.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    EXPECT_EQ(Indispos(prof), attendu);
}

TEST_F(SaisieIndisposWebTest, ATeachersGridLeavesTheWeeksOfTheMinimumNoticeAlone) {
    ReglagesEnseignants(true, 2);
    const auto avant = Indispos(Professeur);
    EXPECT_TRUE(
        MessagesDe(Document(8, SignatureProfesseurEnSemaine(20), Grille(Semaines(18, 25)))).isEmpty());
    // The entry is signed in week 20 with a notice of 2, so weeks 20, 21 and 22 stay as they were.
    // Of the requested 18 to 25, weeks 18 to 19 and 23 to 25 are marked.
    TypeDomaine attendu = Semaines(18, 19) + Semaines(23, 25);
    bool trouve = false;
    for (const auto& [debut, fin, semaines] : Indispos(Professeur))
        if (debut == 3 && fin == 4) {
            trouve = true;
            // The weeks found are first intersected with those requested, so weeks outside 18 to
            // 25 on the same record do not affect the comparison.
            EXPECT_TRUE((semaines * Semaines(18, 25)) == attendu) << semaines.ToString().toStdString();
        }
    // Without this check the test would pass when no record for places 3 to 4 exists, since the
    // loop would then compare nothing.
    EXPECT_TRUE(trouve);
    (void)avant;
}

TEST_F(SaisieIndisposWebTest, GridRefusals) {
    ReglagesEnseignants(false, 0);
    const uint32_t secretaire = Secretaire({});
    // Weeks 31 to 34 of the first case lie wholly inside the lock, which leaves no week to edit.
    // The other cases use weeks 1 and 2, outside the lock, so their messages come from another
    // check.
    Temps().SetDomaineVerrouillage(Semaines(30, 35));
    struct Cas {
        const char* Nom;
        QString Xml;
        const char16_t* Message;
    };
    // Search kind 2 names a student, where the accepted grid entry uses kind 0 for a resource. The
    // expected message concerns that kind, even though this secretary was given no rights.
    const QString eleve = u"<Recherche G=\"2\" N=\"%1\"/>"_qs.arg(Ident<TXiEleve>(S.P.Eleves.front()));
    const Cas cas[] = {
        {"semaines verrouillees", Document(8, SignatureProfesseur(), Grille(Semaines(31, 34))),
         u"ResultatSaisieHttp [Erreur] Domaine vide"},
        {"recherche d'un etudiant",
         Document(8, SignatureSecretaire(secretaire, eleve), Grille(Semaines(1, 2))),
         u"ResultatSaisieHttp [Erreur] Genre recherche incorrecte pour saisie des indispos"},
        {"espace des etudiants",
         Document(
             8,
             u"<Utilisateur G=\"2\" N=\"%1\"/><Espace G=\"1\"/>"_qs.arg(Ident<TXiEleve>(S.P.Eleves.front())),
             Grille(Semaines(1, 2))),
         u"ResultatSaisieHttp [Erreur] Espace non autorisé"},
        {"cellules manquantes", Document(8, SignatureProfesseur(), Domaine(u"domaine", Semaines(1, 2))),
         u"Erreur deserialisation Xml Erreur xml"},
    };
    const auto avant = Indispos(Professeur);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Comparing with a one-element list requires exactly one message, so a refusal followed by
        // further messages would fail too.
        EXPECT_EQ(MessagesDe(c.Xml), QStringList{QString::fromUtf16(c.Message)});
    }
    EXPECT_EQ(Indispos(Professeur), avant);
}

// Extends the grid fixture with the form's documents. The base is built first, so the planning is
// already there when the constructor sets the half-day place; with 10 places a day it would be 5.
struct SaisieSemainesWebTest : SaisieIndisposWebTest {
    // Mornings end at the middle of the day.
    SaisieSemainesWebTest() {
        S.Base().ObjetRequis<TParametresDemiPension>()->SetPlaceDemiJournee(PlacesParJour() / 2);
    }
    // A week-by-week form for Monday's part APartie.
    QString Formulaire(int APartie, TypeDomaine AComplet, TypeDomaine APartiel) {
        // Both week ranges are written even when empty, and that is how a form clears a part of
        // the day. Part 0 is the morning and part 1 is lunch.
        return Document(1, SignatureProfesseur(),
                        u"<Jour G=\"1\"><PartieJour G=\"%1\">"_qs.arg(APartie) +
                            Domaine(u"Indisponibilite", AComplet) +
                            Domaine(u"PartiellementIndisponibilite", APartiel) + u"</PartieJour></Jour>"_qs);
    }
};

TEST_F(SaisieSemainesWebTest, AFullMorningIsAddedThenTheSameFormChangesNothing) {
    // The generated teachers have no unavailability on Monday morning but perhaps elsewhere.
    const auto avant = Indispos(Professeur);
    const QStringList m = MessagesDe(Formulaire(0, Semaines(10, 12), {}));
    EXPECT_TRUE(m.isEmpty()) << m.join(u'|').toStdString();
    const auto apres = Indispos(Professeur);
    // A morning over three weeks must be stored as one record, not one per week or per place. The
    // assertion stops the test here if the count differs.
    ASSERT_EQ(apres.size(), avant.size() + 1);
    bool matin = false;
    // The new record is recognised by its first place 0 and its exact weeks. Its last place only
    // has to fall within the first day.
    for (const auto& [debut, fin, semaines] : apres)
        if (debut == 0 && semaines == Semaines(10, 12)) matin = fin >= 0 && fin < PlacesParJour();
    EXPECT_TRUE(matin);
    Envoyer(Formulaire(0, Semaines(10, 12), {}));
    // Sending the same form again must neither duplicate the record nor toggle it off, so the
    // snapshot has to be identical.
    EXPECT_EQ(Indispos(Professeur), apres);
    // Emptied: the morning is cleared again on every editable week.
    Envoyer(Formulaire(0, {}, {}));
    EXPECT_EQ(Indispos(Professeur), avant);
}

TEST_F(SaisieSemainesWebTest, OnlyATeacherMayUseTheFormAndLunchNeedsALunchBreak) {
    const uint32_t secretaire = Secretaire({});
    // The form carries no search element, and a secretary's space is refused outright with a
    // single message.
    EXPECT_EQ(
        MessagesDe(Document(1, SignatureSecretaire(secretaire),
                            u"<Jour G=\"1\"><PartieJour G=\"0\">"_qs +
                                Domaine(u"Indisponibilite", Semaines(1, 2)) + u"</PartieJour></Jour>"_qs)),
        QStringList{u"ResultatSaisieHttp [Erreur] Espace non autorisé"_qs});
    // The generated planning has no active lunch break: the lunch part is left alone.
    const auto avant = Indispos(Professeur);
    Envoyer(Formulaire(1, Semaines(10, 12), {}));
    // Days outside the week are ignored.
    Envoyer(Document(1, SignatureProfesseur(),
                     u"<Jour G=\"9\"><PartieJour G=\"0\">"_qs + Domaine(u"Indisponibilite", Semaines(1, 2)) +
                         u"</PartieJour></Jour>"_qs));
    // One comparison covers both documents sent above: neither the lunch part nor day 9 may leave
    // a trace in the teacher's unavailabilities.
    EXPECT_EQ(Indispos(Professeur), avant);
}

}  // namespace
}  // namespace orv
