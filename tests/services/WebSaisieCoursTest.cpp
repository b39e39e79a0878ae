// Courses created, changed and deleted from the web: the signer's rights, the answers of
// each step, and what a change does to the course.
#include <gtest/gtest.h>

#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/Matiere.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/RelationsCours.h"
#include "model/queries/RequetesCours.h"
#include "services/web/SaisiesHttpCours.h"
#include "services/web/ServicePointNet.h"
#include "support/ReglagesEspacesWeb.h"
#include "support/SaisiesWebEssai.h"

namespace orv {
namespace {

// Right numbers of the users' groups.
constexpr uint32_t cCreer = 30, cSupprimer = 31, cModifier = 32, cReserver = 56;

// Gives the tests short ways to set rights, to build course entries as XML and to read back what
// the entry did to the tables.
struct SaisieCoursWebTest : ::testing::Test, test::TBancSaisiesWeb {
    TXiCours& TableCours() { return *S.Base().ObjetRequis<TXiCours>(); }
    // Returns a copy of the row, not the table's pointer, so a course read before an entry can be
    // compared with the same course after it.
    TypeCours LireCours(uint32_t c) { return *TableCours().GetPointeurArticleExistant(c); }
    // A teachers' setting of space 0 set to AValeur, under the room-booking node with
    // AReservation.
    void Reglage(const char16_t* ANom, bool AValeur, bool AReservation = false) {
        // The setting hangs under the node of the teachers' space, or one level lower, under its
        // room-booking category, when AReservation is true; the same name under the wrong parent
        // would not be the setting the rights are read from.
        TXiPublicationSurInternet* pub = S.Base().ObjetRequis<TXiPublicationSurInternet>();
        uint32_t pere = pub->IdentEspace(TypeHttpEspace::HttpEspace_Enseignants);
        if (AReservation)
            pere = pub->IdentParNumero(pub->ChercherCategorie(pere, u"ReservationDeSalle"_qs, 0));
        test::ReglerBooleenWeb(*pub, pere, QString::fromUtf16(ANom), AValeur);
    }
    // Asks for the rights directly, without sending a document, so the answer is the bit set
    // itself and not the message of a refusal.
    uint32_t Droits(TypeHttpEspace AEspace, uint32_t AUtilisateur) {
        auto* point = dynamic_cast<TServicePointNet*>(Service.get());
        THttpSaisieCours saisie(&S.Base(), &point->XmlDonnee());
        TParametresHttpSaisie p;
        p.GenreEspace = AEspace;
        p.NumeroUtilisateur = AUtilisateur;
        return saisie.DroitsSaisie(p);
    }
    // A negative AEtat leaves out the "E" attribute, for elements that merely point to an article,
    // such as a subject or a room.
    QString Article(const char16_t* ANom, uint32_t AIdent, int AEtat = -1) const {
        return AEtat < 0 ? u"<%1 N=\"%2\"/>"_qs.arg(QString::fromUtf16(ANom)).arg(AIdent)
                         : u"<%1 N=\"%2\" E=\"%3\"/>"_qs.arg(QString::fromUtf16(ANom)).arg(AIdent).arg(AEtat);
    }
    // 0 stands for the first subject of the planning.
    QString Matiere(uint32_t AMatiere = 0) const {
        return Article(u"Matiere", Ident<TXiMatiere>(AMatiere ? AMatiere : S.P.Matieres.front()));
    }
    // A creation over ASemaines at APlace for ADuree places.
    static QString Creation(TypeDomaine ASemaines, int32_t APlace, int32_t ADuree, const QString& AEnfants) {
        // State 1 asks for a creation, and -1 stands where an existing course would have its
        // ident.
        return u"<Cours E=\"1\" N=\"-1\">"_qs + Domaine(u"DomainePlacement", ASemaines) +
               Entier(u"Place", APlace) + Entier(u"Duree", ADuree) + AEnfants + u"</Cours>"_qs;
    }
    // A change of a placed course over its own weeks.
    QString Changement(uint32_t ACours, const QString& AEnfants) {
        // The same weeks are sent as placement, origin and display, so the entry asks for no
        // change of weeks: what changes is what AEnfants says. Locked weeks are taken out first.
        const TypeCours c = LireCours(ACours);
        // An unplaced course has no weeks yet: the weeks it is wanted stand for them.
        const TypeDomaine d =
            (c.DomaineCours.EstVide() ? c.DomainePotentiel : c.DomaineCours) - Temps().DomaineVerrouillage();
        return u"<Cours E=\"2\" N=\"%1\">"_qs.arg(Ident<TXiCours>(ACours)) + Domaine(u"DomainePlacement", d) +
               Domaine(u"DomaineOrigine", d) + Domaine(u"DomaineAffichage", d) + AEnfants + u"</Cours>"_qs;
    }
    TParametresTemps& Temps() { return *S.Base().ObjetRequis<TParametresTemps>(); }
    // A place of the first day where AProfesseur teaches nothing for ADuree places.
    int32_t PlaceLibre(uint32_t AProfesseur, int32_t ADuree) {
        // Courses are compared whatever their weeks, so the place returned is free all year and
        // suits entries over any weeks. The answer is -1 when the day has no such gap, which
        // callers check before they send it.
        TCardinalDynArray cours;
        S.Base().ObjetRequis<TRequetesCours>()->GetCoursDeRessource(AProfesseur, cours);
        // The last start tried still fits in the day: with 10 places and a length of 2, that is 8.
        for (int32_t p = 0; p + ADuree <= Temps().PlacesParJour(); ++p) {
            bool libre = true;
            for (const uint32_t c : cours) {
                const TypeCours& k = *TableCours().GetPointeurArticleExistant(c);
                const int32_t debut = k.Place % Temps().PlacesParJour();
                // Two spans overlap when each starts before the other ends. For a course at 3 of
                // length 2 and an ADuree of 2, start 2 clashes (3 < 4 and 2 < 5), while 1 and 5
                // are free, since spans that merely touch do not overlap.
                if (k.Place < Temps().PlacesParJour() && debut < p + ADuree && p < debut + k.Duree)
                    libre = false;
            }
            if (libre) return p;
        }
        return -1;
    }
    // Asks over the full range of weeks, so a teacher who is in the course for part of its weeks
    // is listed too.
    std::vector<uint32_t> Professeurs(uint32_t ACours) {
        TCardinalDynArray r;
        S.Base().ObjetRequis<TRequetesCours>()->GetRessourcesTrieesSurDomaine(
            ACours, cDomainePlein, TypeListeGenreRessource{TypeGenreRessource::Professeur}, r);
        return {r.begin(), r.end()};
    }
    // Takes the highest number as that of the course just created, which holds as long as new rows
    // are numbered after the existing ones. It gives 0 for an empty table.
    uint32_t DernierCours() {
        uint32_t dernier = 0;
        for (const uint32_t n : TableCours().Numeros()) dernier = std::max(dernier, n);
        return dernier;
    }
};

TEST_F(SaisieCoursWebTest, TheSixRightsComeFromTheSpaceSettingsOrTheGroup) {
    constexpr auto enseignants = TypeHttpEspace::HttpEspace_Enseignants;
    constexpr auto secretariat = TypeHttpEspace::HttpEspace_Secretariat;
    // The generated teachers may create and place on red, nothing else; rooms never.
    EXPECT_EQ(Droits(enseignants, Professeur), 0x21u);
    for (const char16_t* nom :
         {u"AutoriserModificationCours", u"AutoriserSuppressionCours", u"AutoriserReservationSalle"})
        Reglage(nom, true);
    Reglage(u"AutoriserSaisieInvalide", false, true);
    // 0x1B is bits 0, 1, 3 and 4. The three settings turned on bring bits 1, 3 and 4, bit 5 goes
    // with the red placing turned off, and bit 2, for rooms, stays clear.
    EXPECT_EQ(Droits(enseignants, Professeur), 0x1Bu);

    Secretaire({cCreer});
    // 0x25 is bits 0, 2 and 5: with the creation right alone, a secretary also has bits 2 and 5,
    // which do not wait for a right in the group.
    EXPECT_EQ(Droits(secretariat, CopieSecretaire), 0x25u);
    Secretaire({cCreer, cSupprimer, cModifier, cReserver});
    // The three rights added to the group bring the missing bits 1, 3 and 4, and 0x3F is all six.
    EXPECT_EQ(Droits(secretariat, CopieSecretaire), 0x3Fu);
    // Without the group's copy, nothing.
    TXiCopieUtilisateur* copies = S.Base().ObjetRequis<TXiCopieUtilisateur>();
    // The row is copied, changed and written back through ModifierArticle, not altered in place in
    // the table.
    TypeCopieUtilisateur c = *copies->GetPointeurArticleExistant(CopieSecretaire);
    c.NoCopieGroupe = 0;
    copies->ModifierArticle(CopieSecretaire, &c);
    EXPECT_EQ(Droits(secretariat, CopieSecretaire), 0u);
    // An unknown user, or a space other than the teachers' and the secretaries', has no right at
    // all rather than raising an error.
    EXPECT_EQ(Droits(secretariat, 999999), 0u);
    EXPECT_EQ(Droits(TypeHttpEspace::HttpEspace_Etudiants, Professeur), 0u);
}

TEST_F(SaisieCoursWebTest, ATeachersCourseHasItsTeacherAndASecretarysMayHaveNone) {
    const uint32_t prof = S.P.Professeurs.back();
    // The place must be free of the teacher's courses, or the creation would be refused as
    // occupied.
    const int32_t place = PlaceLibre(prof, 2);
    // Stops the test on -1, which would otherwise be sent as a place.
    ASSERT_GE(place, 0);
    const Ref<IResultat> r =
        Envoyer(Document(6, SignatureProfesseur(prof), Creation(Semaines(40, 42), place, 2, Matiere())));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->EstErreur()) << Messages(r).join(u'|').toStdString();
    const uint32_t cree = DernierCours();
    // The document names no teacher: the one found in the course was put there from the signature.
    EXPECT_EQ(Professeurs(cree), std::vector<uint32_t>{prof});
    const TypeCours c = LireCours(cree);
    EXPECT_EQ(c.Place, place);
    EXPECT_EQ(c.Duree, 2);
    EXPECT_TRUE(EtatCoursPlace(c.Etat));
    EXPECT_EQ(Messages(r), QStringList{u"ResultatSaisieHttp [Succes] "_qs});

    const uint32_t secretaire = Secretaire({cCreer, cModifier});
    const int32_t avant = TableCours().NombreArticles();
    const Ref<IResultat> sans =
        Envoyer(Document(6, SignatureSecretaire(secretaire), Creation(Semaines(40, 42), 0, 1, Matiere())));
    // A nil result means nothing to report, so it passes here as a non-error.
    EXPECT_FALSE(sans && sans->EstErreur()) << Messages(sans).join(u'|').toStdString();
    EXPECT_EQ(TableCours().NombreArticles(), avant + 1);
    // A secretary's signature adds no teacher to the course, unlike a teacher's.
    EXPECT_TRUE(Professeurs(DernierCours()).empty());
}

TEST_F(SaisieCoursWebTest, EachRefusalAnswersItsOwnMessageAndChangesNothing) {
    // This group lacks the deletion right, which the case "suppression sans droit" depends on; the
    // other group has no right, for the creation case.
    const uint32_t secretaire = Secretaire({cCreer, cModifier, cReserver});
    const uint32_t secretaireSansDroit = Secretaire({});
    const uint32_t pose = S.P.CoursPose;
    const uint32_t parent = S.P.CoursParent;
    const uint32_t nonPose = S.P.CoursNonPose;
    // Takes the first teacher who is not by himself the whole list of the course's teachers. With
    // one teacher in the course, that is someone outside it.
    const uint32_t autreProf = [&] {
        for (const uint32_t p : S.P.Professeurs)
            if (Professeurs(pose) != std::vector<uint32_t>{p}) return p;
        return 0u;
    }();
    // Lets teachers change courses, so that the teacher outside the course gets past the check of
    // rights and is stopped by the check on the course.
    Reglage(u"AutoriserModificationCours", true);
    // A teacher kept from placing on red, unavailable at the place it asks for.
    Reglage(u"AutoriserSaisieInvalide", false, true);
    const uint32_t prof = S.P.Professeurs.back();
    // The place is free of courses, so the refusal expected there comes from the unavailability
    // set below and not from the course being occupied.
    const int32_t libre = PlaceLibre(prof, 1);
    ASSERT_GE(libre, 0);
    TypeResultatModificationDisponibilite rmi{};
    // Covers the same weeks, 44 to 45, and the same single place that the last case asks for.
    ServiceDeLaBase<IServiceRessource>(S.Liste())->AjouterUneDisponibilite(
        prof, TypeGenreDisponibilite::GRDisponibilite, Semaines(44, 45), 0, 0, libre, libre, rmi);
    const QString dp = Domaine(u"DomainePlacement", Semaines(44, 45));

    // A message that starts with a bracket is shortened: the common heading is put back at
    // comparison. XML errors, which lack that heading, are written whole.
    struct Cas {
        const char* Nom;
        QString Signataire;
        QString Cours;
        const char16_t* Message;
    };
    const QString s = SignatureSecretaire(secretaire);
    // Each document is sound but for the point it tests, as a refusal found earlier would hide the
    // one expected. Two subjects get the same answer as none: a creation needs exactly one.
    const Cas cas[] = {
        {"deux matieres", s, Creation(Semaines(44, 45), 0, 1, Matiere() + Matiere(S.P.Matieres.back())),
         u"[Erreur] Le cours n'a pas de matiere"},
        {"sans matiere", s, Creation(Semaines(44, 45), 0, 1, {}), u"[Erreur] Le cours n'a pas de matiere"},
        {"creation sans droit", SignatureSecretaire(secretaireSansDroit),
         Creation(Semaines(44, 45), 0, 1, Matiere()), u"[Erreur] Creation de cours non autorisée"},
        // The teachers' space never changes rooms, so a teacher without modification cannot change.
        {"suppression sans droit", s,
         u"<Cours E=\"3\" N=\"%1\">"_qs.arg(Ident<TXiCours>(pose)) + dp + u"</Cours>"_qs,
         u"[Erreur] Suppression de cours non autorisée"},
        {"cours inexistant", s,
         u"<Cours E=\"2\" N=\"999999\">"_qs + dp + Domaine(u"DomaineOrigine", Semaines(44, 45)) +
             Domaine(u"DomaineAffichage", Semaines(44, 45)) + u"</Cours>"_qs,
         u"Erreur deserialisation Xml Erreur xml"},
        {"semaines vides", s, Creation(TypeDomaine(), 0, 1, Matiere()),
         u"Erreur deserialisation Xml Domaine de traitement du cours vide !"},
        {"professeur hors du cours", SignatureProfesseur(autreProf), Changement(pose, Entier(u"Place", 1)),
         u"[Erreur] L'utilisateur n'est pas autorisé à modifier le cours"},
        {"cours pere", s, Changement(parent, Entier(u"Place", 1)),
         u"[Erreur] Erreur : modification de cours père"},
        {"cours non place", s, Changement(nonPose, Entier(u"Place", 1)),
         u"[Erreur] Erreur : modification de cours non placé"},
        {"occupe", SignatureProfesseur(S.P.ProfesseurOccupe),
         Creation(S.P.SemainesOccupees, S.P.PlaceOccupee, 1, Matiere()), u"[Erreur] Le cours est occupé"},
        {"diagnostic rouge", SignatureProfesseur(prof), Creation(Semaines(44, 45), libre, 1, Matiere()),
         u"[Erreur] Le cours est occupé (diagno rouge)"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Counted anew for each case, so that one case that did add or remove a course would not
        // make the following ones fail too.
        const int32_t avant = TableCours().NombreArticles();
        const QStringList m = MessagesDe(Document(6, c.Signataire, c.Cours));
        ASSERT_FALSE(m.isEmpty());
        const QString attendu = QString::fromUtf16(c.Message);
        // The refusal is looked for as the last message; others may come before it, and they are
        // printed when the test fails.
        EXPECT_EQ(m.back(), attendu.startsWith(u'[') ? u"ResultatSaisieHttp "_qs + attendu : attendu)
            << m.join(u'|').toStdString();
        EXPECT_EQ(TableCours().NombreArticles(), avant);
    }
}

TEST_F(SaisieCoursWebTest, BookingRequestsOfACourseAreRefusedOneByOne) {
    // The group may change courses but has no booking right, which is what the case "sans droit"
    // is about.
    const uint32_t secretaire = Secretaire({cModifier});
    const uint32_t pose = S.P.CoursPose;
    const auto demande = [](const QString& AAttributs) { return u"<Demande "_qs + AAttributs + u"/>"_qs; };
    struct Cas {
        const char* Nom;
        QString Demande;
        const char16_t* Message;
    };
    // The first request has no state, the second asks for a creation without the right, and the
    // third asks to delete an ident that does not exist. All three are cancellations, not errors,
    // so they do not stop the course's own entry.
    const Cas cas[] = {
        {"sans etat", demande(u"N=\"-1\""_qs),
         u"ResultatSaisieHttp [Annulation] Erreur Etat demande de reservation"},
        {"sans droit", demande(u"N=\"-1\" E=\"1\""_qs),
         u"ResultatSaisieHttp [Annulation] Reservation de salle non autorisé"},
        {"demande inconnue", demande(u"N=\"999999\" E=\"3\""_qs),
         u"ResultatSaisieHttp [Annulation] Erreur suppression demande de reservation"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // The change carries the request and nothing else, neither place nor length, so the
        // success expected comes from a course left as it is.
        const QString cours = Changement(pose, c.Demande);
        const QStringList m = MessagesDe(Document(6, SignatureSecretaire(secretaire), cours));
        EXPECT_TRUE(m.contains(QString::fromUtf16(c.Message))) << m.join(u'|').toStdString();
        // The course itself is answered as done.
        EXPECT_TRUE(m.contains(u"ResultatSaisieHttp [Succes] "_qs)) << m.join(u'|').toStdString();
    }
    // A request on a deleted course names the course.
    const QString supprime = u"<Cours E=\"0\" N=\"0\">"_qs + Domaine(u"DomainePlacement", Semaines(1, 2)) +
                             demande(u"N=\"-1\" E=\"1\""_qs) + u"</Cours>"_qs;
    // The course element has ident 0, so the request has no course to attach to.
    EXPECT_TRUE(MessagesDe(Document(6, SignatureSecretaire(secretaire), supprime))
                    .contains(u"ResultatSaisieHttp [Annulation] Numero Cours incorrect"_qs));
}

TEST_F(SaisieCoursWebTest, ATeachersNewCourseAsksForARoomAndTheTeacherWithdrawsTheRequest) {
    // Both settings are needed: one to create the course, the other to ask for a room with it.
    for (const char16_t* nom : {u"AutoriserCreationCours", u"AutoriserReservationSalle"}) Reglage(nom, true);
    const uint32_t prof = S.P.Professeurs.back();
    const int32_t place = PlaceLibre(prof, 1);
    ASSERT_GE(place, 0);
    const uint32_t salle = S.P.Salles.front();
    // As with courses, -1 and state 1 stand for a new request; it names the room wanted and
    // carries a comment, which is read back below.
    const QString demande = u"<Demande N=\"-1\" E=\"1\">"_qs + Article(u"Salle", Ident<TXiRessource>(salle)) +
                            Texte(u"Commentaire", u"Vidéoprojecteur"_qs) + u"</Demande>"_qs;
    // One success covers both: the request adds no message of its own when it is accepted.
    EXPECT_EQ(MessagesDe(Document(6, SignatureProfesseur(prof),
                                  Creation(Semaines(40, 41), place, 1, Matiere() + demande))),
              QStringList{u"ResultatSaisieHttp [Succes] "_qs});
    // One request, the teacher's, waits on the new course for the room over the entry's weeks.
    TXiDemandeReservation* demandes = S.Base().ObjetRequis<TXiDemandeReservation>();
    // The teacher may have other requests in the generated base, so those of the new course are
    // picked out.
    std::vector<uint32_t> siennes;
    for (const uint32_t n :
         demandes->GetDemandesDuDemandeur(prof, TypeDemandeurDemandeReservation::ddrProfesseur))
        if (demandes->GetPointeurArticleExistant(n)->NumeroCours == DernierCours()) siennes.push_back(n);
    // Required before front() is used on the list.
    ASSERT_EQ(siennes.size(), 1u);
    // A copy, so the number of the course can still be read from it whatever the withdrawal does
    // to the row.
    const TypeDemandeReservation d = *demandes->GetPointeurArticleExistant(siennes.front());
    EXPECT_EQ(d.EtatDemande, TypeEtatDemandeReservation::tdrDemandeAttente);
    EXPECT_EQ(d.DomaineDemande, Semaines(40, 41));
    EXPECT_EQ(d.CommentaireDemandeur, u"Vidéoprojecteur"_qs);

    // The same teacher withdraws it from the course's own entry.
    const QString retrait = u"<Cours E=\"0\" N=\"%1\">"_qs.arg(Ident<TXiCours>(d.NumeroCours)) +
                            Domaine(u"DomainePlacement", Semaines(40, 41)) +
                            Article(u"Demande", Ident<TXiDemandeReservation>(siennes.front()), 3) +
                            u"</Cours>"_qs;
    // State 0 leaves the course itself alone, and state 3 on the request withdraws it.
    EXPECT_EQ(MessagesDe(Document(6, SignatureProfesseur(prof), retrait)),
              QStringList{u"ResultatSaisieHttp [Succes] "_qs});
    // A withdrawn request keeps its row and takes the cancelled state; the row is fetched again
    // from the table, as the earlier copy still says it is waiting.
    EXPECT_EQ(demandes->GetPointeurArticleExistant(siennes.front())->EtatDemande,
              TypeEtatDemandeReservation::tdrDemandeAnnulee);
}

TEST_F(SaisieCoursWebTest, ChangesOfPlaceLengthAndMemo) {
    const uint32_t secretaire = Secretaire({cModifier});
    // A course placed at least two places into its day, with room to grow at its end.
    uint32_t cours = 0;
    // The place within the day must be at least 2 because the entry below moves the start up by
    // two: with 10 places a day, 12 becomes 10 and stays on the same day, whereas 11 would fall
    // into the day before.
    for (const uint32_t c : S.P.Cours) {
        const TypeCours k = LireCours(c);
        if (k.ParenteCours != TypeParenteCours::CoursPere && (k.Etat == Pose || k.Etat == TjsPose) &&
            k.Place % Temps().PlacesParJour() >= 2) {
            cours = c;
            break;
        }
    }
    // No suitable course in the planning stops the test here, before course 0 is read.
    ASSERT_NE(cours, 0u);
    const TypeCours avant = LireCours(cours);

    // The start two places up and two places longer: the end stays, a change from the top.
    Envoyer(
        Document(6, SignatureSecretaire(secretaire),
                 Changement(cours, Entier(u"Place", avant.Place - 2) + Entier(u"Duree", avant.Duree + 2))));
    // For example, a course at 5 of length 2 ends at 7; at 3 with length 4 it still ends at 7.
    TypeCours apres = LireCours(cours);
    EXPECT_EQ(apres.Place, avant.Place - 2);
    EXPECT_EQ(apres.Duree, avant.Duree + 2);
    EXPECT_EQ(apres.DomaineCours, avant.DomaineCours);

    // Length and memo together: unplaced, changed, placed again where it was.
    Envoyer(Document(
        6, SignatureSecretaire(secretaire),
        Changement(cours, Entier(u"Duree", avant.Duree) + Texte(u"Memo", u"Apporter les copies"_qs))));
    // The second entry gives no place, so the course keeps the one from the first change while its
    // length returns to the original: 3 with length 2 in the same example, not back at 5.
    apres = LireCours(cours);
    EXPECT_EQ(apres.Duree, avant.Duree);
    EXPECT_EQ(apres.Place, avant.Place - 2);
    EXPECT_TRUE(EtatCoursPlace(apres.Etat));
    // The memo is read through its own method of the table, apart from the row that LireCours
    // copies.
    EXPECT_EQ(TableCours().LireTexteMemoCours(cours), u"Apporter les copies"_qs);
}

TEST_F(SaisieCoursWebTest, ADeletionWithoutItsWeeksIsRolledBack) {
    // The group has the deletion right, so the first refusal is due to the missing weeks alone.
    const uint32_t secretaire = Secretaire({cSupprimer});
    const uint32_t cours = S.P.CoursPose;
    // The element has no "DomainePlacement", so it cannot be read as a complete entry: the answer
    // is an XML error and the course must still be there.
    EXPECT_EQ(MessagesDe(Document(6, SignatureSecretaire(secretaire),
                                  u"<Cours E=\"3\" N=\"%1\"/>"_qs.arg(Ident<TXiCours>(cours)))),
              QStringList{u"Erreur deserialisation Xml Erreur xml"_qs});
    EXPECT_TRUE(TableCours().ArticleExiste(cours));
    // With its weeks the course goes.
    const TypeDomaine d = LireCours(cours).DomaineCours;
    // The full range of weeks takes in whatever weeks the course has.
    EXPECT_EQ(MessagesDe(Document(6, SignatureSecretaire(secretaire),
                                  u"<Cours E=\"3\" N=\"%1\">"_qs.arg(Ident<TXiCours>(cours)) +
                                      Domaine(u"DomainePlacement", cDomainePlein) + u"</Cours>"_qs)),
              QStringList{u"ResultatSaisieHttp [Succes] "_qs});
    // Accepts either outcome: the row is gone, or it remains with other weeks than before. The
    // existence test comes first because LireCours needs an existing row.
    EXPECT_FALSE(TableCours().ArticleExiste(cours) && LireCours(cours).DomaineCours == d);
}

}  // namespace
}  // namespace orv
