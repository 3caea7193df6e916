#pragma once
// TfrlDANFeRLSimplificado: the simplified DANFE on a 90 × 180 mm page. Preparar computes the
// texts of the page; MontarRelatorio places them on the report engine.
#include "nfe_services/danfe/danfe_rl.h"

#include <memory>
#include <vector>

namespace zel::report {
class Relatorio;
}

namespace vorq {

class TVorqNFeDANFeRL;

struct TDANFeSimplificadoItem {
    QString Numero, Codigo, Descricao, Quantidade, Unidade, ValorUnitario, ValorItem;
};

struct TDANFeSimplificadoTextos {
    QString Titulo, Chave, CodigoBarras;
    QString ProtocoloCaption = QStringLiteral("Protocolo de Autorização:");
    QString Protocolo;
    QStringList Emitente;
    QString TipoEmissao = QStringLiteral("EMISSÃO NORMAL");
    QString TipoNF, NumeroSerie, Emissao;
    QStringList Destinatario;
    QString Mensagem;
    bool MensagemVisivel = false;
    std::vector<TDANFeSimplificadoItem> Itens;
    QString QtdeItens, ValorTotal, Tributos;
};

class TfrlDANFeRLSimplificado : public TfrlDANFeRL {
public:
    const TVorqNFeDANFeRL* FDANFe = nullptr;
    // The protocol printed instead of the note's.
    void ProtocoloNFE(const QString& sProtocolo) { FProtocoloNFe = sProtocolo; }
    void Preparar();
    const TDANFeSimplificadoTextos& Textos() const { return FTextos; }
    std::unique_ptr<zel::report::Relatorio> MontarRelatorio();

private:
    TDANFeSimplificadoTextos FTextos;
};

} // namespace vorq
