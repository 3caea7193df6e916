#pragma once
// Caixa Econômica Federal (104): the modality of a title ("RG"/"SR" portfolio and who issues the
// slip), the full nosso número and its check digit, the beneficiary-code check digit, the
// printed fields and the 44-digit bar code, the CNAB 240 and CNAB 400 remittances and returns,
// and the occurrence, reason and liquidation tables (caixa_tabelas.*). The records are
// declarations on the CNAB record engine; this class holds only what a table cannot say.
#include "bank_slips/vorq_banco_class.h"

namespace vorq {

class TVorqCaixaEconomica : public TVorqBancoClass {
public:
    explicit TVorqCaixaEconomica(TVorqBanco* AOwner);
    bool RemessaLevaBaixa(TVorqLayoutRemessa) const override { return true; }

    QString LocalPagamentoPadrao() const override;
    QString CalcularDigitoVerificador(const TVorqTitulo& ATitulo) override;
    QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia) override;
    TVorqTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
    QString TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia) override;
    using TVorqBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
    TVorqTipoOcorrencia CodOcorrenciaToTipoRemessa(int CodOcorrencia) override;
    QString TipoOcorrenciaToCodRemessa(TVorqTipoOcorrencia TipoOcorrencia) override;
    QString MontarCodigoBarras(const TVorqTitulo& ATitulo) override;
    QString MontarCampoNossoNumero(const TVorqTitulo& ATitulo) override;
    QString MontarCampoCodigoCedente(const TVorqTitulo& ATitulo) override;
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) override;
    QString GerarRegistroHeader240(int NumeroRemessa) override;
    void GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa) override;
    QString GerarRegistroTransacao240(const TVorqTitulo& ATitulo) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;
    QString GerarRegistroTrailler240(QStringList& ARemessa) override;
    void LerRetorno400(const QStringList& ARetorno) override;
    void LerRetorno240(const QStringList& ARetorno) override;

    // Check digit of the beneficiary code (its last 6 characters).
    QString CalcularDVCedente(const TVorqTitulo& ATitulo);
    // The text of a liquidation channel; empty for a code not listed.
    QString CodigoLiquidacao_Descricao(int CodLiquidacao) const;
    // The modality: "14"/"11" for "RG", "24"/"21" for "SR" (issued by the beneficiary / by the
    // bank); any other portfolio raises "Carteira Inválida." with the accepted ones.
    QString MontarCodigoModalidade(const TVorqTitulo& ATitulo) const;
    int CalcularCodigoModalidade(const QString& Carteira, const TVorqTitulo& ATitulo) const;
    // Modality + nosso número zero-padded to 15: 17 digits.
    QString MontarNossoNumeroCompleto(const TVorqTitulo& ATitulo) const;

    // The open CNAB 240 batch: titles' total and detail records written so far.
    double ValorTotalDocs() const { return FValorTotalDocs; }
    int QtRegLote() const { return FQtRegLote; }

private:
    double FValorTotalDocs = 0;
    int FQtRegLote = 0;
};

} // namespace vorq
