#pragma once
// What importing one NF-e document reads of the database, read together in a statement kept
// prepared on the session: the import then costs a few round trips per document whatever it holds.
#include "fiscal/cfop_correspondencia.h"
#include "nfe_model/nfe.h"

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zel::fiscal {

// The stored side of one document: whether it is stored already, its party and carrier, and the
// own CFOP of its last item (the header's).
struct DocumentoConhecido {
    bool ChaveExiste = false;    // a note with the document's key (a document without one: false)
    bool NumeroExiste = false;   // a note of its number, model, series and direction whose party has
                                 // the document's CNPJ/CPF (by digits)
    int Participante = -1;       // the party of CNPJCPF, punctuated as registered (-1: none)
    int Transportadora = -1;     // the carrier of the document's carrier CNPJ/CPF (-1: none)
    int CFOPCabecalho = 0;       // the last item's CFOP's own code (a supplier's document), else its
                                 // own (0: no items)
};

// The first look at a document, before any question: what DocumentoConhecido holds, the
// correspondence of every CFOP its items carry and, when asked, the relation list's proposal for
// each item (for the party found), in one statement. CNPJCPF: the other party's document (the
// issuer's of a supplier's note, the recipient's of the company's own); TipoNF: the stored
// direction (NFE_TPNF).
struct PrimeiraLeitura : DocumentoConhecido {
    QHash<int, CorrespondenciaCFOP> Correspondencias;   // each CFOP of the items -> its stored correspondence
    bool ComPropostas = false;          // Propostas read (asked for, and the party found)
    QHash<int, QJsonArray> Propostas;   // as PropostasRelacao answers
};
PrimeiraLeitura LerPrimeiraLeitura(const TNFe& NFe, const QString& CNPJCPF, int TipoNF, bool Propostas);

// The relation list's proposal for each item code of the document: the supplier's tie of its code
// (the party bound at "?", or the expression given) when it names a product, else the own product
// of the same code (the first by id). A column of one JSON list; the codes bound after the party.
QString SqlPropostasRelacao(const QString& Participante = QStringLiteral("?"));
// That list as item place (0-based) -> [place, id, codigo, nome, uni_medida].
QHash<int, QJsonArray> PropostasRelacao(const QVariant& Lidas);
// The codes of the document's items as the statement binds them.
QString CodigosDosItens(const TNFe& NFe);

struct LeituraNaUnidade;

// What the items of one document share: the NF parameters' item type, for each CFOP the items
// carry its own code (its correspondence, when it may be applied; a supplier's document only: the
// company's own keeps its CFOPs) and whether the code stored moves stock, and whether each of the
// products the items were tied to moves stock; all in one statement. Correspondencia: the document
// is a supplier's (an entry of products).
class CFOPsDoDocumento {
public:
    CFOPsDoDocumento(const TNFe& NFe, bool Correspondencia, const QList<int>& Produtos = {});
    // PNF_IMPORTACAO_ITEM, "00" without a row or value.
    const QString& TipoItem() const { return tipoItem_; }
    // The code stored for the document's CFOP: its own when one corresponds, else the document's.
    int CFOP(int CFOPDocumento) const { return cfop_.value(CFOPDocumento, CFOPDocumento); }
    // ATUALIZAR_ESTOQUE of that stored code ("S" when the code is not in NF_CFOP).
    QString AtualizarEstoque(int CFOPDocumento) const { return estoque_.value(CFOPDocumento, QStringLiteral("S")); }
    // The product's f_movimenta_estoque (of those given); nullptr for a product not found.
    const QVariantMap* Produto(int Id) const
    {
        const auto p = produtos_.constFind(Id);
        return p == produtos_.cend() ? nullptr : &*p;
    }

private:
    friend struct LeituraNaUnidade;
    friend LeituraNaUnidade LerDocumentoNaUnidade(const TNFe&, const QString&, int, const QList<int>&);
    CFOPsDoDocumento() = default;
    // The statement's columns for the document (and the CFOPs they name, in order), and what they read.
    static void Colunas(const TNFe& NFe, bool Correspondencia, const QList<int>& Produtos, QStringList& Colunas,
                        QVariantList& Params, QList<int>& CFOPs);
    void Ler(const QVariantMap& Linha, const QList<int>& CFOPs);

    QString tipoItem_;
    QHash<int, int> cfop_;
    QHash<int, QString> estoque_;
    QHash<int, QVariantMap> produtos_;
};

// What the import's unit reads of a document before it writes it, in one statement: the document
// checked again (another user may have stored it since the first look) with the header's CFOP, and
// what its items share (CFOPsDoDocumento, for the products chosen).
struct LeituraNaUnidade {
    DocumentoConhecido Conhecido;
    CFOPsDoDocumento CFOPs;
};
LeituraNaUnidade LerDocumentoNaUnidade(const TNFe& NFe, const QString& CNPJCPF, int TipoNF,
                                       const QList<int>& Produtos);

// A CFOP as a document writes it, as a number; raises a DbError naming the field when it is none.
int CFOPDoItem(const QString& CFOP);

} // namespace zel::fiscal
