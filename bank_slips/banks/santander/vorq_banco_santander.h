#pragma once
// Santander (033): nosso-número check digit (modulo 11, weights 2 to 9), the printed fields, the
// 44-digit bar code, the CNAB 400 and CNAB 240 remittances and return readers, and the occurrence
// and rejection tables both layouts share. Records are declarations on the CNAB record engine.
#include "bank_slips/vorq_banco_class.h"

namespace vorq {

class TVorqBancoSantander : public TVorqBancoClass {
public:
    explicit TVorqBancoSantander(TVorqBanco* AOwner);
    bool RemessaLevaBaixa(TVorqLayoutRemessa) const override { return true; }

    QString CalcularDigitoVerificador(const TVorqTitulo& ATitulo) override;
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

    // Remittance occurrence code of a title's occurrence, by layout.
    static QString CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo, TVorqLayoutRemessa Layout);
    // The portfolio a slip prints: 4 -> "102", 5 -> "101", 6 -> "201", any other unchanged.
    static QString CarteiraImpressa(const QString& Carteira);

private:
    // Running total of the CNAB 400 file being written (reset by its header).
    double vTotalTitulos = 0;
};

} // namespace vorq
