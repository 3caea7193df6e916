#pragma once
// SICOOB (756): the title check digit (modulo 11, weights 3-1-9-7 over agency, beneficiary code
// and nosso número), the printed fields, the 44-digit bar code (portfolios 1 and 3), the CNAB 400
// and CNAB 240 remittance and return files and the occurrence and reason tables. The records are
// declarations on the CNAB record engine; this class holds only what a table cannot say.
#include "bank_slips/vorq_banco_class.h"

#include <QtGlobal>

namespace vorq {

class TVorqBancoob : public TVorqBancoClass {
public:
    explicit TVorqBancoob(TVorqBanco* AOwner);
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

private:
    // Segments of the CNAB 240 file being written; the header sets it back to 0.
    qint64 FNumeroRegistro = 0;
};

} // namespace vorq
