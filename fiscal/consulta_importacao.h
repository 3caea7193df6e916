#pragma once
// What importing one NF-e document reads of the database, read together in a statement kept
// prepared on the session: the import then costs a few round trips per document whatever it holds.
#include "nfe_model/nfe.h"

#include <QHash>
#include <QList>
#include <QVariantMap>
#include <QString>

namespace zel::fiscal {

// The stored side of one document: whether it is stored already, its party and carrier, and the
// own CFOP of its last item (the header's).
struct DocumentoConhecido {
    bool ChaveExiste = false;    // a note with the document's key (a document without one: false)
    bool NumeroExiste = false;   // a note of its number, model, series and direction whose party has
                                 // the document's CNPJ/CPF (by digits)
    int Participante = -1;       // the party of CNPJCPF, punctuated as registered (-1: none)
    int Transportadora = -1;     // the carrier of the document's carrier CNPJ/CPF (-1: none)
    int CFOPCabecalho = 0;       // the last item's CFOP's own code, else its own (0: no items)
};
// CNPJCPF: the other party's document (the issuer's of a supplier's note, the recipient's of the
// company's own); TipoNF: the stored direction (NFE_TPNF).
DocumentoConhecido LerDocumentoConhecido(const TNFe& NFe, const QString& CNPJCPF, int TipoNF);

// What the items of one document share: the NF parameters' item type, for each CFOP the items
// carry its own code (the correspondence) and whether the code stored moves stock, and whether each
// of the products the items were tied to moves stock; all in one statement.
class CFOPsDoDocumento {
public:
    explicit CFOPsDoDocumento(const TNFe& NFe, const QList<int>& Produtos = {});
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
    QString tipoItem_;
    QHash<int, int> cfop_;
    QHash<int, QString> estoque_;
    QHash<int, QVariantMap> produtos_;
};

// A CFOP as a document writes it, as a number; raises a DbError naming the field when it is none.
int CFOPDoItem(const QString& CFOP);

} // namespace zel::fiscal
