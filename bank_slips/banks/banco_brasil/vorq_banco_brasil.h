#pragma once
// Banco do Brasil (001): the nosso-número size by agreement and portfolio, the composed nosso
// número and its check digit (modulo 11, weights 9 to 2, "X" for remainder 10), the printed
// fields, the 44-digit bar code, the CNAB 240 and CNAB 400 remittances, their return readers and
// the occurrence and reason tables. Records are declarations on the CNAB record engine.
#include "bank_slips/vorq_banco_class.h"

namespace vorq {

class TVorqBancoBrasil : public TVorqBancoClass {
public:
    explicit TVorqBancoBrasil(TVorqBanco* AOwner);
    bool RemessaLevaBaixa(TVorqLayoutRemessa) const override { return true; }

    QString CalcularDigitoVerificador(const TVorqTitulo& ATitulo) override;
    // By the beneficiary's agreement (the Convenio argument is not used) and the portfolio.
    int CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero = QString(),
                                     const QString& Convenio = QString()) override;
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
    QString GerarRegistroHeader240(int NumeroRemessa) override;
    void GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa) override;
    QString GerarRegistroTransacao240(const TVorqTitulo& ATitulo) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;
    QString GerarRegistroTrailler240(QStringList& ARemessa) override;
    void LerRetorno400(const QStringList& ARetorno) override;
    void LerRetorno240(const QStringList& ARetorno) override;

private:
    // The composed nosso número of the slip, the bar code and the remittances.
    QString FormatarNossoNumero(const TVorqTitulo& ATitulo);
    // Whether the printed and remitted nosso número goes without its check digit (7-character
    // agreements, and 6-character ones with the 17-digit number).
    bool NossoNumeroSemDigito(const TVorqTitulo& ATitulo);
    void LerRetornoConvenio(const QStringList& ARetorno, bool Convenio7);
};

} // namespace vorq
