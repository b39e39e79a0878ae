// The client ends the users base is reached through: a primary (the program's link to the
// controller) and a secondary, each taken only while its TCP channel is up.
#pragma once

namespace orv {

class TKxClient;

class ClientBaseUtilisateur {
public:
    ClientBaseUtilisateur() = delete;
    // Not owned; nil forgets the end.
    static void SetClientPrimaire(TKxClient* AClient);
    static void SetClientSecondaire(TKxClient* AClient);
    // The primary when set and connected, else the secondary when so, else nil.
    static TKxClient* GetClient();
};

}  // namespace orv
