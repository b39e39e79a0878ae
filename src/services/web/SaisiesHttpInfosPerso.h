// The web entries through which a user changes what the planning knows of him: his
// password (kind 0), his CAS identifier (kind 4) and his personal details (kind 7: e-mail,
// mobile number, consent to SMS and e-mails). A teacher's, student's or staff member's
// change goes through its planning service; an administrative user's through the users
// base's users service. Typed passwords are compared in constant time and appear in no
// message, trace or journal.
#pragma once

#include "services/web/SaisieHttp.h"

namespace orv {

// Nil when done; a TErreurSaisieHttp of code 0 and no message, returned, when the current
// password typed is not the stored one or the change is refused.
class THttpSaisieMotDePasse : public THttpSaisie {
public:
    using THttpSaisie::THttpSaisie;

protected:
    Ref<IResultat> Traiter(TParametresHttpSaisie& AParametres) override;
};

// Always nil: an identifier the service refuses is dropped.
class THttpSaisieIdentifiantCAS : public THttpSaisie {
public:
    using THttpSaisie::THttpSaisie;

protected:
    Ref<IResultat> Traiter(TParametresHttpSaisie& AParametres) override;
};

// Nil when done; a detail refused ends the entry ("Erreur xml", or the cancellation
// "Erreur saisie email" for an administrative user's e-mail).
class THttpSaisieInfosPerso : public THttpSaisie {
public:
    using THttpSaisie::THttpSaisie;

protected:
    Ref<IResultat> Traiter(TParametresHttpSaisie& AParametres) override;
};

}  // namespace orv
