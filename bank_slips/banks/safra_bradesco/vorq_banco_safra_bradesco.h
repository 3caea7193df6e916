#pragma once
// Banco Safra (422) in the Bradesco-style CNAB 400 format: nosso-número digit over portfolio,
// year and number (modulo 11, weights 2 to 7, "P" for remainder 1), printed fields and bar code,
// the CNAB 400 remittance with a trailer that counts and totals one file's titles, the return
// reader and its tables (safra_bradesco_tabelas.*). No CNAB 240 layout.
#include <QDate>

#include "bank_slips/vorq_banco_class.h"

namespace vorq {

class TVorqBancoSafraBradesco : public TVorqBancoClass {
public:
    explicit TVorqBancoSafraBradesco(TVorqBanco* AOwner);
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
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) override;
    void GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;
    void LerRetorno400(const QStringList& ARetorno) override;

    // The remittance occurrence code of positions 109-110 ("01" for registering).
    static QString CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo);
    // The kind code of positions 148-149 ("DM" -> "01", ...; any case).
    static QString CodigoEspecie(const QString& EspecieDoc);

private:
    // One remittance file's state, reset by its header.
    int FNumeroRemessa = 0;
    qint64 FTotalCentavos = 0;
    int FQuantidade = 0;
};

} // namespace vorq
