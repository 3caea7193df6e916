#pragma once
// Bradesco (237) slips registered through the SICOOB correspondent (756): the composed nosso
// número (year, agreement, number) and its check digit, the bar code with the due-date factor
// that restarts at 1000, the CNAB 400 remittance in the correspondent's variant, the CNAB 400
// return reader and the occurrence and reason tables.
#include "bank_slips/vorq_banco_class.h"

namespace vorq {

class TVorqBancoBradescoSICOOB : public TVorqBancoClass {
public:
    explicit TVorqBancoBradescoSICOOB(TVorqBanco* AOwner);
    bool RemessaLevaBaixa(TVorqLayoutRemessa Layout) const override { return Layout == c400; }

    QString CalcularDigitoVerificador(const TVorqTitulo& ATitulo) override;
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
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) override;
    void GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;
    void LerRetorno400(const QStringList& ARetorno) override;

    // Two-digit year of the document date, agreement in three digits and the six-digit nosso
    // número, without the check digit.
    QString NossoNumeroBase(const TVorqTitulo& ATitulo) const;
};

} // namespace vorq
