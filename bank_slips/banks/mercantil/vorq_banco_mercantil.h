#pragma once
// Banco Mercantil (389): the composed nosso número (agency, modality, portfolio, number and a
// modulo-11 digit), the printed fields, the 44-digit bar code and the CNAB 400 remittance. The
// bank has no CNAB 240 remittance and no return reader here: those keep the layout base's
// "not implemented" answers, and so do the occurrence tables.
#include "bank_slips/vorq_banco_class.h"

namespace vorq {

class TVorqBancoMercantil : public TVorqBancoClass {
public:
    explicit TVorqBancoMercantil(TVorqBanco* AOwner);
    bool RemessaLevaBaixa(TVorqLayoutRemessa Layout) const override { return Layout == c400; }

    QString CalcularDigitoVerificador(const TVorqTitulo& ATitulo) override;
    QString MontarCodigoBarras(const TVorqTitulo& ATitulo) override;
    QString MontarCampoNossoNumero(const TVorqTitulo& ATitulo) override;
    QString MontarCampoCodigoCedente(const TVorqTitulo& ATitulo) override;
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) override;
    void GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;

    // The remittance occurrence code of positions 109-110 ("01" for registering).
    static QString CodigoOcorrenciaRemessa(TVorqTipoOcorrencia Tipo);

private:
    // The beneficiary's two-character modality, "22" when it has none.
    QString Modalidade() const;
    // Agency (4), modality (2), portfolio, number (6) and check digit.
    QString FormatarNossoNumero(const TVorqTitulo& ATitulo);
};

} // namespace vorq
