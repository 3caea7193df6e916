#pragma once
// Banco do Nordeste (004): title check digit (modulo 11, weights 2 to 8), the portfolio's
// operation type, printed fields and bar code, the CNAB 400 remittance and the return reader,
// whose rejections are one-character flags by column (banco_nordeste_tabelas.*). No CNAB 240
// layout.
#include "bank_slips/vorq_banco_class.h"

namespace vorq {

class TVorqBancoNordeste : public TVorqBancoClass {
public:
    explicit TVorqBancoNordeste(TVorqBanco* AOwner);
    bool RemessaLevaBaixa(TVorqLayoutRemessa Layout) const override { return Layout == c400; }

    QString CalcularDigitoVerificador(const TVorqTitulo& ATitulo) override;
    QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia) override;
    TVorqTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
    QString TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia) override;
    using TVorqBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
    QString MontarCodigoBarras(const TVorqTitulo& ATitulo) override;
    QString MontarCampoNossoNumero(const TVorqTitulo& ATitulo) override;
    QString MontarCampoCodigoCedente(const TVorqTitulo& ATitulo) override;
    QString MontarCampoCarteira(const TVorqTitulo& ATitulo) override;
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) override;
    void GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;
    void LerRetorno400(const QStringList& ARetorno) override;

    // The operation type of a portfolio: "1"/"4" -> "21", "2"/"5" -> "41", "6" -> "31",
    // "I" -> "51"; any other text is its own type.
    static QString CarteiraToTipoOperacao(const QString& Carteira);
    // The text of the rejection flag of a return detail's column (280 to 356); empty otherwise.
    static QString MotivoRejeicaoColuna(int Coluna);
    // The remittance movement code of positions 109-110 ("01" for registering).
    static QString CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo);
};

} // namespace vorq
