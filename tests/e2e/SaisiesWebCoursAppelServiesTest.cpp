// Web entries of roll calls and courses as the web front end sends them: over loopback,
// on a generated planning served as the program serves it; what they commit is there for
// the next client.
#include <gtest/gtest.h>

#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Absences.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesCours.h"
#include "model/schema/BaseXiOV.h"
#include "model/values/HttpChaine.h"
#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "support/GenerateurPlanning.h"
#include "support/ReglagesEspacesWeb.h"

namespace orv {
namespace {

// Serves a small generated planning on a loopback bench and drives it with two clients: Web posts
// XML entries, Autre is logged in with a modification account and calls services remotely. The
// steps build on each other: a course with a teacher and a week is looked up, its roll call and
// then a new course are entered through Web, and Autre writes a memo on the new course and deletes
// the roll call. Between steps the effects are read directly in the served base, which lives in
// the same process.
class SaisiesWebCoursAppelServiesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(test::TDescriptionPlanning::Minuscule()));
        Web = Banc.ClientWeb();
        ASSERT_TRUE(Web);
        Autre = Banc.Client(QString::fromUtf16(test::LoginModificationEssai),
                            QString::fromUtf16(test::MotDePasseModificationEssai));
        ASSERT_TRUE(Autre);
    }
    template <class T>
    T* Table() const {
        return Banc.BaseServie()->ObjetRequis<T>();
    }
    template <class T>
    uint32_t Ident(uint32_t ANumero) const {
        // Table lookups take numbers, while the documents and the remote calls name existing
        // articles by ident, so a number goes through here before it is sent.
        return Table<T>()->IdentParNumero(ANumero);
    }
    // The arguments are filled in before ADonnees is appended, so a percent sign in the data is
    // never taken for a placeholder. ADonnees goes in as it stands and must already be well-formed
    // XML. With AGenre 5 and ident 12, the signature carries G 5 for the entry and N 12 for the
    // user.
    static QString Document(int AGenre, uint32_t AIdentProfesseur, const QString& ADonnees) {
        return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Racine><_Signature_><Saisie G=\"%1\"/>"
               u"<Utilisateur G=\"0\" N=\"%2\"/><Espace G=\"0\"/></_Signature_>"_qs.arg(AGenre)
                   .arg(AIdentProfesseur) +
               ADonnees + u"</Racine>"_qs;
    }

    // Declared before the clients, hence destroyed after them: both connections are gone when the
    // bench goes down.
    test::TBancServeurDonnees Banc;
    std::unique_ptr<test::TClientEssai> Web, Autre;
};

TEST_F(SaisiesWebCoursAppelServiesTest, ATeachersRollCallAndCourseAreCommittedForTheNextClient) {
    // A course of a teacher on one of its weeks.
    uint32_t cours = 0, prof = 0, semaine = 0;
    for (const uint32_t c : Table<TXiCours>()->Numeros()) {
        std::vector<uint32_t> profs;
        Table<TXiRelationCours>()->ListerRelationsDuCoursParGenre(c, TypeGenreRessource::Professeur, profs);
        if (profs.empty()) continue;
        const TypeRelationCours& r = *Table<TXiRelationCours>()->GetPointeurArticleExistant(profs.front());
        // An empty domain has no first week to put in the entry, so the search moves on to the
        // next course.
        if (r.DomaineRelation.EstVide()) continue;
        cours = c;
        prof = r.NumeroRessource;
        semaine = r.DomaineRelation.PremiereSemaine();
        break;
    }
    ASSERT_NE(cours, 0u);
    Web->TraiterSaisiesNet(
        Document(5, Ident<TXiRessource>(prof),
                 u"<Semaine T=\"1\">%1</Semaine><Cours N=\"%2\" L=\"True\"/>"_qs.arg(semaine).arg(
                     Ident<TXiCours>(cours))));
    // The roll call is sought by course and week, and 0 means none: finding one proves that the
    // entry was committed.
    const uint32_t appel = Table<TXiAppel>()->AppelDuCoursEnSemaine(cours, semaine);
    ASSERT_NE(appel, 0u);

    // The same teacher creates a course at a place of the first day it keeps free.
    const int32_t jour = Table<TParametresTemps>()->PlacesParJour();
    TCardinalDynArray siens;
    Banc.BaseServie()->ObjetRequis<TRequetesCours>()->GetCoursDeRessource(prof, siens);
    int32_t place = -1;
    // Stops at the first free place; place stays at -1 when the teacher's courses fill the whole
    // day.
    for (int32_t p = 0; p < jour && place < 0; ++p) {
        bool libre = true;
        for (const uint32_t c : siens) {
            const TypeCours& k = *Table<TXiCours>()->GetPointeurArticleExistant(c);
            // A course covers the places from Place to Place + Duree - 1: with Place 2 and Duree 3
            // it blocks 2, 3 and 4. Courses at or beyond jour belong to later days. Their weeks
            // are not looked at, so the place found is free in every week.
            if (k.Place < jour && k.Place <= p && p < k.Place + k.Duree) libre = false;
        }
        if (libre) place = p;
    }
    ASSERT_GE(place, 0);
    // Set before the entry is sent, since creating courses from the teachers' space depends on
    // this setting.
    test::ReglerBooleenWeb(*Table<TXiPublicationSurInternet>(), TypeHttpEspace::HttpEspace_Enseignants,
                           u"AutoriserCreationCours"_qs, true);
    TypeDomaine semaines;
    semaines.AjouterIntervalle(40, 41);
    const int32_t avant = Table<TXiCours>()->NombreArticles();
    const uint32_t matiere = Table<TXiMatiere>()->ListeNumeros().front();
    // The course lasts one place, which is why a single free place was enough above.
    const Ref<IResultat> r = Web->TraiterSaisiesNet(Document(
        6, Ident<TXiRessource>(prof),
        u"<Cours E=\"1\" N=\"-1\"><DomainePlacement T=\"8\">%1</DomainePlacement><Place T=\"20\">%2</Place>"
        u"<Duree T=\"20\">1</Duree><Matiere N=\"%3\"/></Cours>"_qs
            .arg(THttpChaine::TypeDomaineToStringCourte(semaines))
            .arg(place)
            .arg(Ident<TXiMatiere>(matiere))));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->EstErreur()) << r->GetMessage().toStdString();
    ASSERT_EQ(Table<TXiCours>()->NombreArticles(), avant + 1);
    uint32_t cree = 0;
    // Takes the highest number as the new course's, which relies on new courses being numbered
    // after the existing ones.
    for (const uint32_t n : Table<TXiCours>()->Numeros()) cree = std::max(cree, n);

    // Another client reaches both by their idents.
    EXPECT_EQ(Autre->MessageRefus<IServiceCours>([&](TProxyServiceInvocable& s) {
        TCardinalDynArray dest;
        AppelerDistant<&IServiceCours::ModifierMemoTableau>(s, TCardinalDynArray{Ident<TXiCours>(cree)},
                                                            u"Vu"_qs, semaines, dest,
                                                            TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    }),
              QString());
    EXPECT_EQ(Table<TXiCours>()->LireTexteMemoCours(cree), u"Vu"_qs);
    EXPECT_EQ(Autre->MessageRefus<IServiceAppel>([&](TProxyServiceInvocable& s) {
        AppelerDistant<&IServiceAppel::Supprimer>(s, Ident<TXiAppel>(appel));
    }),
              QString());
    // Back to 0, as for a course without a roll call that week.
    EXPECT_EQ(Table<TXiAppel>()->AppelDuCoursEnSemaine(cours, semaine), 0u);
}

}  // namespace
}  // namespace orv
