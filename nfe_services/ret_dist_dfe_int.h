#pragma once
// The distribution answer (retDistDFeInt): every docZip is Base64 of a gzip document, unpacked
// (bounded) and recognised as an NF-e summary, an event summary, a full NF-e or a full event.
#include "fiscal_toolkit/layout/conversao.h"
#include "fiscal_toolkit/layout/conversao_nfe.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "nfe_services/nfe_util.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace vorq {
class TDocumentoFiscal;
}

namespace vorq::dist {

struct TresNFe {
    QString chNFe, CNPJCPF, xNome, IE;
    QDateTime dhEmi;
    TdcTipoNFe tpNF = tnEntrada;
    double vNF = 0;
    QString digVal;
    QDateTime dhRecbto;
    QString nProt;
    TSituacaoDFe cSitNFe = snAutorizado;
};

struct TresEvento {
    int cOrgao = 0;
    QString CNPJCPF, chNFe;
    QDateTime dhEvento;
    TdcTpEvento tpEvento = teCCe;
    int nSeqEvento = 0;
    QString xEvento;
    QDateTime dhRecbto;
    QString nProt;
};

struct TDetEventoCTe {
    QString chCTe;
    TpcteModal modal = mdRodoviario;
    QDateTime dhEmi;
    QString nProt;
    QDateTime dhRecbto;
};

struct TDetEventoEmit {
    QString CNPJ, IE, xNome;
};

struct TprocEvento_DetEvento {
    QString versao, descEvento, nProt, xJust, xCorrecao;
    TDetEventoCTe CTe;
    TDetEventoEmit emit_; // "emit" is a Qt keyword
};

struct TprocEvento_RetInfEvento {
    QString Id;
    TdcTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cOrgao = 0, cStat = 0;
    QString xMotivo, chNFe;
    TdcTpEvento tpEvento = teCCe;
    QString xEvento;
    int nSeqEvento = 0;
    QString CNPJDest, emailDest;
    int cOrgaoAutor = 0;
    QDateTime dhRegEvento;
    QString nProt;
};

struct TprocEvento {
    QString Id;
    int cOrgao = 0;
    TdcTipoAmbiente tpAmb = taProducao;
    QString CNPJ, chNFe;
    QDateTime dhEvento;
    TdcTpEvento tpEvento = teCCe;
    int nSeqEvento = 0;
    QString verEvento;
    TprocEvento_DetEvento detEvento;
    TprocEvento_RetInfEvento RetinfEvento;
};

struct TdocZipCollectionItem {
    QString NSU;
    TSchemaNFe schema = schErro;
    QByteArray InfZip; // the unpacked document, bytes unchanged
    TresNFe resNFe;
    TresEvento resEvento;
    TprocEvento procEvento;
    QString XML;
    QString Erro; // why this document could not be read (empty when it was)
    // A document refused: the access key it names, when it could be read (else empty), and its
    // docZip element as the answer carried it, so that it can be read again (LerDocZip).
    QString ChaveRecusado;
    QString DocZip;
};

class TRetDistDFeInt {
public:
    TLeitor Leitor;
    QString versao;
    TdcTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QDateTime dhResp;
    QString ultNSU;
    QString maxNSU;
    TColecao<TdocZipCollectionItem> docZip;
    QString XML;

    // Verifies a signed document (a note with its protocol, an event with its answer) before it
    // is read: empty when it holds, else why it is refused (the document then gets that Erro).
    // Unset, such a document is read from its parts the shape check lets through, unverified.
    using TVerificador = std::function<QString(const TDocumentoFiscal&)>;
    TVerificador Verificar;

    // Unpacked size allowed for all documents of one answer together.
    static constexpr qsizetype LimiteTotalDescompactado = 64 * 1024 * 1024;

    // False without retDistDFeInt; raises std::runtime_error (the same message) on a broken
    // answer. A document that cannot be read (bad Base64 or compression, over the limit of a
    // document or of the whole answer) gets its Erro and the others are still read; the
    // error is then raised naming those documents.
    bool LerXml();
    bool LerXMLFromFile(const QString& CaminhoArquivo);

    // One docZip element kept from an earlier answer (TdocZipCollectionItem::DocZip), read as the
    // documents of an answer are: the refusal, if it is still refused, is in the item's Erro.
    static TdocZipCollectionItem LerDocZip(const QString& Elemento, const TVerificador& Verificar);
};

} // namespace vorq::dist
