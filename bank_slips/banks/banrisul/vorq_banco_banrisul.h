#pragma once
// Banrisul (041): the ASBACE key digits that guard the nosso número and the bar code's free
// field, the printed fields, the CNAB 400 and CNAB 240 remittances and returns and the
// occurrence and reason tables of both layouts (banrisul_tabelas.*). Records are declarations
// on the CNAB record engine; amounts are written from cents, never through a locale.
#include "bank_slips/vorq_banco_class.h"

namespace vorq {

class TVorqBanrisul : public TVorqBancoClass {
public:
    explicit TVorqBanrisul(TVorqBanco* AOwner);
    bool RemessaLevaBaixa(TVorqLayoutRemessa) const override { return true; }

    QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia) override;
    TVorqTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
    QString TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia) override;
    using TVorqBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, const QString& CodMotivo) override;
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

    // The two check digits of a key of decimal digits (modulo 10, then modulo 11 over the key
    // and the first digit): "00000001" -> "83".
    static QString CalculaDigitosChaveASBACE(const QString& ChaveASBACESemDigito);
    // The remittance occurrence code of a title's occurrence in the given layout.
    static QString CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo, TVorqLayoutRemessa Layout);

private:
    // Cents of the titles written since the last CNAB 400 header: one file's total only.
    qint64 FTotal400Centavos = 0;
};

} // namespace vorq
