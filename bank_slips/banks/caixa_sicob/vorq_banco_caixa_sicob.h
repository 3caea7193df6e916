#pragma once
// Caixa Econômica Federal (104), SICOB agreements: the nosso-número field by portfolio and its
// check digit, the beneficiary check digits, the printed fields, the 44-digit bar code, the
// CNAB 240 remittance (P, Q and R per title) and return, the CNAB 400 remittance and return,
// and the code tables of both layouts.
#include "bank_slips/vorq_banco_class.h"

namespace vorq {

class TVorqCaixaEconomicaSICOB : public TVorqBancoClass {
public:
    explicit TVorqCaixaEconomicaSICOB(TVorqBanco* AOwner);
    bool RemessaLevaBaixa(TVorqLayoutRemessa) const override { return true; }

    // The CNAB 400 detail carries the fine in whole reais, halves to even (7,12 goes as 7,00, 3,50
    // as 4,00, 0,01 as nothing); the CNAB 240 one carries its percentage.
    qint64 MultaNaRemessa(TVorqLayoutRemessa Layout, qint64 Centavos) const override;

    QString LocalPagamentoPadrao() const override;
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
    QString GerarRegistroHeader240(int NumeroRemessa) override;
    void GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa) override;
    QString GerarRegistroTransacao240(const TVorqTitulo& ATitulo) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;
    QString GerarRegistroTrailler240(QStringList& ARemessa) override;
    void LerRetorno400(const QStringList& ARetorno) override;
    void LerRetorno240(const QStringList& ARetorno) override;

    // The beneficiary's check digit, over branch and code (UsaAgencia) or the code alone.
    QString CalcularDVCedente(const TVorqTitulo& VorqTitulo, bool UsaAgencia);

private:
    // Branch and code check digit, the code zero-filled to 8 (CodigoCurto) or to 12.
    QString CalcularDVAgenciaCodigo(bool CodigoCurto);
    // The nosso-número field of the slip and the files, by portfolio.
    QString FormatarNossoNumero(const TVorqTitulo& VorqTitulo);
    // The portfolio's numeric code: "CS" 11, "CR" 12, "SR" 14, "DE" 41, any other 11.
    static int CodigoCarteira(const QString& Carteira);
};

} // namespace vorq
