#pragma once
// HSBC (399): the registered ("CSB", "1") and unregistered ("CNR", "2") collections: their
// nosso-número fields and check digits, the 44-digit bar code, the CNAB 400 remittance, the CNAB
// 400 and 240 return readers and the occurrence and reason tables.
#include "bank_slips/vorq_banco_class.h"

namespace vorq {

class TVorqBancoHSBC : public TVorqBancoClass {
public:
    explicit TVorqBancoHSBC(TVorqBanco* AOwner);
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
    void LerRetorno240(const QStringList& ARetorno) override;

    // Day of the year in three digits and the year's last digit ("0364" for 5 February 2014);
    // "0000" for no date.
    static QString CalcularDataJuliana(const QDate& Data);
};

} // namespace vorq
