#pragma once
// The NF-e component of the older notes: their own instance, apart from the console's, driven
// only by their send.
#include "nfe_services/vorq_nfe.h"

#include <QObject>

class TDM_NF_20_VORQ : public QObject {
    Q_OBJECT
public:
    explicit TDM_NF_20_VORQ(QObject* parent = nullptr);

    vorq::TVorqNFe VorqNFe_20;
};

TDM_NF_20_VORQ& DM_NF_20_VORQ();
