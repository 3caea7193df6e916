#pragma once
// The NF-e component of the older notes: their own instance, apart from the console's, driven
// only by their send.
#include "fiscal_toolkit/webservice/vorq_mail_smtp.h"
#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"
#include "nfe_services/vorq_nfe.h"

#include <QObject>

class TDM_NF_20_VORQ : public QObject {
    Q_OBJECT
public:
    explicit TDM_NF_20_VORQ(QObject* parent = nullptr);
    ~TDM_NF_20_VORQ() override;

    vorq::TVorqNFe VorqNFe_20;
    // The DANFE the send prints with (portrait or landscape as the parameters say).
    vorq::TVorqNFeDANFeRL DANFE_20;
    // The mail the send's "Enviar e-mail" goes through (server and login from the NF parameters,
    // set for each message).
    vorq::TVorqMailSmtp Mail_20;
};

TDM_NF_20_VORQ& DM_NF_20_VORQ();
