#pragma once
// The standalone correction-letter request: its own, smaller event classes, kept apart from the
// general event family.
#include "fiscal_toolkit/layout/conversao.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_services/nfe_util.h"

#include <QDateTime>
#include <QString>

namespace vorq::cce {

class TDetEvento {
public:
    QString versao;
    QString descEvento;
    QString xCorrecao;
    QString xCondUso() const { return FxCondUso; }
    // An empty value stores the standard conditions of use.
    void SetxCondUso(const QString& v);

private:
    QString FxCondUso;
};

class TInfEvento {
public:
    QString id;
    int cOrgao = 0;
    TdcTipoAmbiente tpAmb = taProducao;
    QString CNPJ;
    QString chNFe;
    QDateTime dhEvento;
    int tpEvento = 0;
    int nSeqEvento = 0;
    QString versaoEvento;
    TDetEvento detEvento;
};

struct TInfEventoCollectionItem {
    TInfEvento InfEvento;
};
using TInfEventoCollection = TColecao<TInfEventoCollectionItem>;

class TCCeNFe {
public:
    TGerador Gerador;
    int idLote = 0;
    TInfEventoCollection Evento;
    QString Versao;
    bool GerarXML();
    QString ObterNomeArquivo() const { return QString::number(idLote) + QStringLiteral("-cce.xml"); }
};

} // namespace vorq::cce
