#pragma once
// NF-e events: the event model, the envEvento request writer with its file names and the reader
// of event answers and stored event files (procEventoNFe).
#include "fiscal_toolkit/layout/conversao.h"
#include "fiscal_toolkit/layout/conversao_nfe.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "nfe_model/nfe_signature.h"
#include "nfe_services/nfe_util.h"

#include <QDateTime>
#include <QString>
#include <stdexcept>

namespace vorq {

class TVorqDFe;

class EventoException : public std::runtime_error {
public:
    explicit EventoException(const QString& msg) : std::runtime_error(msg.toStdString()), FMessage(msg) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

extern const QString XCONDUSO_CCE;

// The author's document of an event request (HP10 CNPJ or HP11 CPF, by its length) and the
// access key (HP12), each with its check: the same in the event and correction-letter writers.
void GerarAutorEChaveEvento(TGerador& G, const QString& CNPJ, const QString& chNFe);

struct TDestinatario {
    QString UF, CNPJCPF, idEstrangeiro, IE;
};

struct TitemPedidoCollectionItem {
    int numItem = 0;
    double qtdeItem = 0;
};
using TitemPedidoCollection = TColecao<TitemPedidoCollectionItem>;

class TDetEvento {
public:
    QString versao;
    QString descEvento;
    QString xCorrecao;
    QString xCondUso() const { return FxCondUso; }
    // An empty value stores the standard conditions of use of the correction letter.
    void SetxCondUso(const QString& v) { FxCondUso = v.isEmpty() ? XCONDUSO_CCE : v; }
    QString nProt;
    QString xJust;
    int cOrgaoAutor = 0;
    TdcTipoAutor tpAutor = taEmpresaEmitente;
    QString verAplic;
    QDateTime dhEmi;
    TdcTipoNFe tpNF = tnEntrada;
    QString IE;
    TDestinatario dest;
    double vNF = 0, vICMS = 0, vST = 0;
    TitemPedidoCollection itemPedido;
    QString idPedidoCancelado;

private:
    QString FxCondUso;
};

class TInfEvento {
public:
    QString id;
    // The stored value, else the state code at the start of the key; raises when neither exists.
    int cOrgao() const;
    void SetcOrgao(int v) { FcOrgao = v; }
    int cOrgaoArmazenado() const { return FcOrgao; }
    TdcTipoAmbiente tpAmb = taProducao;
    QString CNPJ;
    QString chNFe;
    QDateTime dhEvento;
    TdcTpEvento tpEvento = teCCe;
    int nSeqEvento = 0;
    QString versaoEvento() const { return QStringLiteral("1.00"); }
    void SetversaoEvento(const QString& v) { FversaoEvento = v; }
    TDetEvento detEvento;
    QString DescEvento() const;
    QString TipoEvento() const;
    static QString DescricaoTipoEvento(TdcTpEvento TipoEvento);

private:
    int FcOrgao = 0;
    QString FversaoEvento;
};

struct TRetchNFePendCollectionItem {
    QString ChavePend;
};

struct TRetInfEvento {
    QString Id;
    TdcTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    QString chNFe;
    TdcTpEvento tpEvento = teCCe;
    QString xEvento;
    int nSeqEvento = 0;
    QString CNPJDest;
    QString emailDest;
    int cOrgaoAutor = 0;
    QDateTime dhRegEvento;
    QString nProt;
    TColecao<TRetchNFePendCollectionItem> chNFePend;
    QString XML;
    QString NomeArquivo;
};

struct TInfEventoCollectionItem {
    TInfEvento InfEvento;
    TNFeSignature signature;
    TRetInfEvento RetInfEvento;
};
using TInfEventoCollection = TColecao<TInfEventoCollectionItem>;

class TEventoNFe {
public:
    TGerador Gerador;
    int idLote = 0;
    TInfEventoCollection Evento;
    QString Versao;

    bool GerarXML();
    QString ObterNomeArquivo(TdcTpEvento tpEvento) const;
    bool LerXML(const QString& CaminhoArquivo);
    bool LerXMLFromString(const QString& AXML);
    // An event file from outside (evento or procEventoNFe): refused (EVorqDFeException) unless its
    // shape, signature and signer hold (TDocumentoFiscal, verified by the component); then only
    // its verified parts are read.
    bool LerXMLVerificado(const QString& CaminhoArquivo, TVorqDFe& Verificador);

private:
    void GerarEPEC(const TInfEvento& ev);
};

struct TRetInfEventoCollectionItem {
    TRetInfEvento RetInfEvento;
};

class TRetEventoNFe {
public:
    int idLote = 0;
    TLeitor Leitor;
    QString versao;
    TdcTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    TInfEvento InfEvento;
    TNFeSignature signature;
    TColecao<TRetInfEventoCollectionItem> retEvento;
    QString XML;

    bool LerXml();
};

} // namespace vorq
