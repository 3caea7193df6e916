#pragma once
// Banestes (021): the two-digit nosso-número check, the 25-digit ASBACE key that is the bar
// code's free field, the printed fields, the CNAB 400 remittance and return and the occurrence
// and reason tables (banestes_tabelas.h). The CNAB 240 operations are the layout base's.
#include "bank_slips/vorq_banco_class.h"

namespace vorq {

class TVorqBancoBanestes : public TVorqBancoClass {
public:
    explicit TVorqBancoBanestes(TVorqBanco* AOwner);
    bool RemessaLevaBaixa(TVorqLayoutRemessa Layout) const override { return Layout == c400; }

    // Two modulo-11 digits (weights 2 to 13): the second over the number and the first.
    QString CalcularDigitoVerificador(const TVorqTitulo& ATitulo) override;
    QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia TipoOcorrencia) override;
    TVorqTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
    QString TipoOCorrenciaToCod(TVorqTipoOcorrencia TipoOcorrencia) override;
    using TVorqBancoClass::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
    // Computes the ASBACE key, keeps it (ASBACE) and returns the 44-digit bar code.
    QString MontarCodigoBarras(const TVorqTitulo& ATitulo) override;
    QString MontarCampoNossoNumero(const TVorqTitulo& ATitulo) override;
    QString MontarCampoCodigoCedente(const TVorqTitulo& ATitulo) override;
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) override;
    void GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;
    void LerRetorno400(const QStringList& ARetorno) override;

    // The 25-digit ASBACE key of a title: nosso número (8), account (11), modality (1), "021"
    // and two check digits. Raises EVorqBoleto when the 23 characters are not all digits.
    QString CalcularCampoASBACE(const TVorqTitulo& ATitulo);
    // The key of the last bar code in groups of four ("1234 5678 0001 2345 6784 0210 3").
    QString ASBACE() const;
    // Stores a raw key.
    void setASBACE(const QString& Valor) { fASBACE = Valor; }

    // The remittance occurrence code of positions 109-110 ("01" for registering).
    static QString CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo);

private:
    QString fASBACE;
};

} // namespace vorq
